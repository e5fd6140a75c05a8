#pragma once

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

/// What a reading, writing or copying through the field tables carries besides the value: where it is, for
/// errors, and how asset ids inside values map to GUIDs. The layers above extend these contexts with their own
/// needs (references between scene objects, the copies of a tree).
namespace kit {

/// Data that cannot be read: the file, the place inside it (a path such as "/assets/3/max" or
/// "/children/0/components/1/fields/target") and why. Simulation content and scene data fail alike.
class FieldError : public std::runtime_error {
public:
    FieldError(std::string_view file, std::string_view place, std::string_view reason)
        : std::runtime_error(std::string(file) + ": " + (place.empty() ? std::string("/") : std::string(place)) + ": " +
                             std::string(reason)),
          file_(file), place_(place), reason_(reason) {}

    [[nodiscard]] const std::string& File() const { return file_; }
    [[nodiscard]] const std::string& Place() const { return place_; }
    [[nodiscard]] const std::string& Reason() const { return reason_; }

private:
    std::string file_;
    std::string place_;
    std::string reason_;
};

/// How scalars are spelled. Authored: every scalar is text and fixed-point values are exact decimals (what the
/// bake reads from YAML). Baked: flags and integers are JSON values and fixed-point values are their raw 64-bit
/// integers, so that no floating point is ever involved in loading.
enum class ContentForm { Authored, Baked };

/// Where a reading is, in which form, and how it resolves the asset ids inside shapes.
class ReadContext {
public:
    /// A reading of `file` that starts at `place` ("" for the top, else "/assets/3").
    explicit ReadContext(std::string file = "<memory>", ContentForm form = ContentForm::Baked, std::string place = {})
        : file_(std::move(file)), place_(std::move(place)), form_(form) {}
    virtual ~ReadContext() = default;
    ReadContext(const ReadContext&) = default;
    ReadContext& operator=(const ReadContext&) = default;
    ReadContext(ReadContext&&) = default;
    ReadContext& operator=(ReadContext&&) = default;

    [[nodiscard]] ContentForm Form() const { return form_; }
    [[nodiscard]] const std::string& File() const { return file_; }
    [[nodiscard]] const std::string& Place() const { return place_; }
    /// Throws a FieldError naming the file and the current place.
    [[noreturn]] void Fail(std::string_view reason) const;

    /// The id of the polygon asset with this GUID; fails when there is none. Unset: every GUID fails.
    std::function<std::int32_t(std::string_view guid)> polygonId;

    /// Enters `/segment` below the current place while the guard lives.
    class Step {
    public:
        Step(ReadContext& context, std::string_view segment) : context_(context), size_(context.place_.size()) {
            context.place_ += '/';
            context.place_ += segment;
        }
        ~Step() { context_.place_.resize(size_); }
        Step(const Step&) = delete;
        Step& operator=(const Step&) = delete;

    private:
        ReadContext& context_;
        std::size_t size_;
    };

protected:
    /// Moves the current place, for readings that come back to earlier places (deferred references).
    void SetPlace(std::string place) { place_ = std::move(place); }

private:
    std::string file_;
    std::string place_;
    ContentForm form_;
};

namespace fields {
/// The whole number in `text` (an optional '+' or '-', then digits and nothing else); fails through `context`.
long long ParseWholeNumber(std::string_view text, ReadContext& context);
} // namespace fields

/// How a writing names the polygon assets inside shapes.
struct WriteContext {
    /// The GUID of the polygon asset with this id, or empty.
    std::function<std::string(std::int32_t id)> polygonGuid;
};

/// What a copy of a value maps; plain values need nothing, and the layers whose values refer to other objects
/// extend it with the mapping of originals to copies.
struct CopyContext {
    virtual ~CopyContext() = default;
};

} // namespace kit
