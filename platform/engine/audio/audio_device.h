#pragma once

#include <boost/describe.hpp>

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

struct Mix_Chunk;

namespace engine {

class SoundSource;

/// Which of the player's two volumes a sound answers to.
enum class SoundGroup : std::uint8_t {
    Sounds, ///< Effects, voices and the menus' clicks.
    Music,
};
BOOST_DESCRIBE_ENUM(SoundGroup, Sounds, Music)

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

    /// The player's volume of `group`, 0 to 1, that every source of the group is scaled by.
    float GroupVolume(SoundGroup group) const { return groupVolumes_[static_cast<std::size_t>(group)]; }
    /// Sets the volume of `group` (clamped to 0 to 1); sounds that play now change at once.
    void SetGroupVolume(SoundGroup group, float volume);
    /// The sources that play, so that a changed group volume reaches them; sources add and remove themselves.
    void Playing(SoundSource& source, bool playing);

private:
    bool open_ = false;
    int bytesPerSecond_ = 0;
    int frameBytes_ = 0;
    std::filesystem::path folder_ = "sounds";
    std::map<std::string, std::shared_ptr<const Sound>, std::less<>> sounds_;
    std::array<float, 2> groupVolumes_{1.0f, 1.0f};
    std::set<SoundSource*> playing_;
};

} // namespace engine
