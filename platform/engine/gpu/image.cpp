/*
 * Loads, rasterises, edits and saves pictures held as tightly packed RGBA bytes, top row first.
 * Each loader produces an SDL surface and passes it to FromSurface, which checks, converts and
 * copies it; the SVG loaders then fit the result to the exact size asked for. Saving goes the
 * other way, through a surface that borrows the image's pixels.
 */
#include "platform/engine/gpu/image.h"

#include "platform/kit/log.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <stdexcept>

namespace engine {

namespace {

struct SurfaceDeleter {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// Takes ownership of the surface, and also accepts the null of a failed load, so callers can pass
// a loader's result straight in.
Image FromSurface(SDL_Surface* loaded, std::string_view source) {
    if (loaded == nullptr) throw std::runtime_error(kit::Format("Cannot read image {0}: {1}", source, IMG_GetError()));
    // Owned before the conversion, so that the surface is freed even if converting or allocating
    // the image throws.
    const SurfacePtr original(loaded);
    const SurfacePtr rgba(SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0));
    if (!rgba) throw std::runtime_error(kit::Format("Cannot convert image {0}: {1}", source, SDL_GetError()));
    Image image(rgba->w, rgba->h);
    const auto rowBytes = static_cast<std::size_t>(rgba->w) * 4;
    // Copied row by row because the surface's pitch may exceed the image's four bytes a pixel.
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(image.Data() + rowBytes * static_cast<std::size_t>(y),
                    static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::ptrdiff_t>(y) * rgba->pitch,
                    rowBytes);
    return image;
}

// The surface points into the image's own memory rather than copying it, so the image must outlive
// it and keep its size.
SurfacePtr ToSurface(const Image& image) {
    // SDL only reads the pixels here, but its signature asks for a mutable pointer.
    auto* pixels = const_cast<std::uint8_t*>(image.Data());
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormatFrom(pixels, image.Width(), image.Height(), 32, image.Width() * 4,
                                                          SDL_PIXELFORMAT_RGBA32));
    if (!surface) throw std::runtime_error(kit::Format("Cannot wrap image: {0}", SDL_GetError()));
    return surface;
}

void CheckSvgSize(int width, int height) {
    if (width <= 0 || height <= 0)
        throw std::invalid_argument(kit::Format("SVG size must be positive, not {0} x {1}", width, height));
}

/// The rasteriser keeps the drawing's proportions; centre its picture on a canvas of exactly the asked size.
Image Centred(Image fitted, int width, int height) {
    if (fitted.Width() == width && fitted.Height() == height) return fitted;
    Image canvas(width, height);
    // A 2:1 drawing asked for at 64 x 64 may arrive as 64 x 32 and then gets left 0 and top 16. A
    // picture larger than the canvas gives negative offsets, and the bounds test below crops it
    // evenly.
    const int left = (width - fitted.Width()) / 2, top = (height - fitted.Height()) / 2;
    for (int y = 0; y < fitted.Height(); ++y)
        for (int x = 0; x < fitted.Width(); ++x)
            if (x + left >= 0 && x + left < width && y + top >= 0 && y + top < height)
                canvas.Set(x + left, y + top, fitted.At(x, y));
    return canvas;
}

} // namespace

Image::Image(int width, int height, glm::u8vec4 fill) : width_(width), height_(height) {
    // Negative sizes are refused before the casts, which would turn them into huge counts. Zero is
    // allowed and gives an image without pixels.
    if (width < 0 || height < 0) throw std::invalid_argument(kit::Format("Bad image size {0} x {1}", width, height));
    pixels_.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    for (std::size_t i = 0; i < pixels_.size(); i += 4) std::memcpy(&pixels_[i], &fill, 4);
}

Image Image::LoadFile(const std::string& path) {
    return FromSurface(IMG_Load(path.c_str()), path);
}

Image Image::Decode(std::span<const std::uint8_t> bytes) {
    SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    // The 1 hands the stream to SDL_image, which closes it whether or not decoding works.
    return FromSurface(IMG_Load_RW(stream, 1), "from memory");
}

Image Image::LoadSvgFile(const std::string& path, int width, int height) {
    CheckSvgSize(width, height);
    SDL_RWops* stream = SDL_RWFromFile(path.c_str(), "rb");
    if (stream == nullptr) throw std::runtime_error(kit::Format("Cannot open SVG {0}: {1}", path, SDL_GetError()));
    SDL_Surface* surface = IMG_LoadSizedSVG_RW(stream, width, height);
    // The SVG loader leaves the stream open, unlike IMG_Load_RW above with its flag. It is closed
    // before FromSurface, which may throw.
    SDL_RWclose(stream);
    return Centred(FromSurface(surface, path), width, height);
}

Image Image::RasteriseSvg(std::string_view svg, int width, int height) {
    CheckSvgSize(width, height);
    SDL_RWops* stream = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
    SDL_Surface* surface = IMG_LoadSizedSVG_RW(stream, width, height);
    SDL_RWclose(stream);
    return Centred(FromSurface(surface, "SVG text"), width, height);
}

void Image::SavePng(const std::string& path) const {
    const SurfacePtr surface = ToSurface(*this);
    if (IMG_SavePNG(surface.get(), path.c_str()) != 0)
        throw std::runtime_error(kit::Format("Cannot write PNG {0}: {1}", path, IMG_GetError()));
}

// Lets SDL_image write to a custom stream whose write callback appends to a vector, so no
// temporary file or size guess is needed.
std::vector<std::uint8_t> Image::EncodePng() const {
    const SurfacePtr surface = ToSurface(*this);
    SDL_RWops* stream = SDL_AllocRW();
    struct Sink {
        std::vector<std::uint8_t> bytes;
    } sink;
    // SDL takes plain function pointers, so the callbacks cannot capture; the sink reaches them
    // through the stream's user data.
    stream->hidden.unknown.data1 = &sink;
    stream->write = [](SDL_RWops* context, const void* data, size_t size, size_t count) -> size_t {
        auto* target = static_cast<Sink*>(context->hidden.unknown.data1);
        const auto* bytes = static_cast<const std::uint8_t*>(data);
        target->bytes.insert(target->bytes.end(), bytes, bytes + size * count);
        // SDL expects the number of objects written, not bytes: 4 objects of 8 bytes add 32 bytes
        // and return 4.
        return count;
    };
    // The stream can only be appended to: -1 reports an unknown size and a failed seek, and reads
    // yield nothing.
    stream->size = [](SDL_RWops*) -> Sint64 { return -1; };
    stream->seek = [](SDL_RWops*, Sint64, int) -> Sint64 { return -1; };
    stream->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    stream->close = [](SDL_RWops* context) -> int {
        // Frees only the stream itself; the sink lives on the stack and is still needed after the
        // close.
        SDL_FreeRW(context);
        return 0;
    };
    // The final 1 makes SDL_image close the stream, which runs the callback above.
    if (IMG_SavePNG_RW(surface.get(), stream, 1) != 0)
        throw std::runtime_error(kit::Format("Cannot encode PNG: {0}", IMG_GetError()));
    // A member of a local is not moved implicitly on return, so without std::move the bytes would
    // be copied.
    return std::move(sink.bytes);
}

// Turns a pixel position into a byte index; At and Set both rely on its bounds check. In an image
// 10 wide, pixel 2,1 is at (10 + 2) * 4 = 48.
std::size_t Image::Offset(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        throw std::out_of_range(kit::Format("Pixel {0},{1} outside a {2} x {3} image", x, y, width_, height_));
    return (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) * 4;
}

glm::u8vec4 Image::At(int x, int y) const {
    const std::size_t at = Offset(x, y);
    return {pixels_[at], pixels_[at + 1], pixels_[at + 2], pixels_[at + 3]};
}

void Image::Set(int x, int y, glm::u8vec4 colour) {
    const std::size_t at = Offset(x, y);
    std::memcpy(&pixels_[at], &colour, 4);
}

void Image::FlipRows() {
    const auto rowBytes = static_cast<std::size_t>(width_) * 4;
    // Swaps rows in place from both ends inward. With 5 rows, 0 and 4 then 1 and 3 change places
    // and row 2 stays; an empty image starts with bottom at -1 and does nothing.
    for (int top = 0, bottom = height_ - 1; top < bottom; ++top, --bottom)
        std::swap_ranges(pixels_.begin() + static_cast<std::ptrdiff_t>(rowBytes * static_cast<std::size_t>(top)),
                         pixels_.begin() + static_cast<std::ptrdiff_t>(rowBytes * static_cast<std::size_t>(top + 1)),
                         pixels_.begin() + static_cast<std::ptrdiff_t>(rowBytes * static_cast<std::size_t>(bottom)));
}

} // namespace engine
