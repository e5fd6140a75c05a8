#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

struct Mix_Chunk;

namespace engine {

/// A decoded sound, shared by every source that plays it.
class Sound {
public:
    explicit Sound(Mix_Chunk* chunk) : chunk_(chunk) {}
    ~Sound();
    Sound(const Sound&) = delete;
    Sound& operator=(const Sound&) = delete;

    Mix_Chunk* Chunk() const { return chunk_; }

private:
    Mix_Chunk* chunk_;
};

/// The process's sound output. Without a sound device (or before `Open`) it is silent: sounds load as
/// empty and sources play nothing, and the game runs on unchanged.
class AudioDevice {
public:
    static AudioDevice& Get();

    /// Opens the output; gives false and stays silent when there is no device.
    bool Open();
    void Close();
    bool Silent() const { return !open_; }
    /// Where sounds are looked up by name.
    void SetFolder(std::filesystem::path folder) { folder_ = std::move(folder); }
    /// The sound file `name` (WAV or OGG) below the folder, loaded once; an empty sound when silent or missing.
    std::shared_ptr<const Sound> Load(std::string_view name);
    /// Bytes per second of the output, for offsets; 0 when silent.
    int BytesPerSecond() const { return bytesPerSecond_; }
    int FrameBytes() const { return frameBytes_; }

private:
    bool open_ = false;
    int bytesPerSecond_ = 0;
    int frameBytes_ = 0;
    std::filesystem::path folder_ = "sounds";
    std::map<std::string, std::shared_ptr<const Sound>, std::less<>> sounds_;
};

} // namespace engine
