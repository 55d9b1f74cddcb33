#pragma once
// The sound manager: named sound groups with variations, and music playlists,
// on SDL_mixer. It plays what the game registered in the synthesizer's
// catalogue (engine/audio/synth.h) before Init; the clips are made by worker
// threads at Init, and until they are ready plays are dropped silently (a
// requested playlist waits and starts when ready).
//
// Volumes: a voice plays at master x group volume x volume factor x its fade,
// clamped to 0..1; music at playlist volume x the playlists' fader x its
// cross-fade. Fades and delays advance in Update, once per frame, in real
// seconds. Without an audio device the manager runs silently: every call is
// accepted, nothing sounds, and History still records what would have played.
// An unknown group or playlist is logged once and otherwise ignored.
#include <string>
#include <string_view>
#include <vector>

namespace lh {

enum class SoundOutput { Device, Silent };

// When the clips are made: all of them by workers at Init (ready after the warm-up), or each
// group and track on a worker the first time it is played (ready at once; a first play sounds
// when its clip is made, a few milliseconds late, or not at all if that takes longer than
// FirstUseWaitSeconds; a playlist starts when its track is made). Making on first use keeps the
// start quick and only what is heard in memory; the device is then opened by the worker too,
// since looking for one can take a tenth of a second: Init returns true while it opens, and
// HasDevice tells once an Update has taken it into use (or logged that there is none).
enum class ClipMaking { AtStart, OnFirstUse };

struct SoundSettings {
    SoundOutput Output = SoundOutput::Device;  // Silent: never opens a device (headless runs)
    int Channels = 32;                         // mixing channels for effects
    bool ReuseClips = true;                    // false makes the clips again (to watch the warm-up)
    ClipMaking Making = ClipMaking::AtStart;
};

// One started sound, for tests and the headless driver.
struct SoundPlay {
    std::string Group;
    std::string Variation;
    float VolumeFactor = 1.0f;
    double Time = 0.0;  // the manager's clock (sum of Update times) when it started
};

namespace Sound {

// How long a first play may wait for its clip before it is dropped.
constexpr float FirstUseWaitSeconds = 0.25f;

// Opens audio and starts making the clips. Returns whether a device opened;
// on failure it logs once and carries on silently.
bool Init(const SoundSettings& settings = {});
void Shutdown();
bool IsInitialized();
bool HasDevice();
// True once the clips are made (at once when silent). Polling also installs them.
bool IsReady();
// Blocks until ready, and until every clip asked for so far is made; for tools and tests.
void WaitUntilReady();
// Clips made so far (all of them once a warm-up at start is over), and their bytes.
int ClipsMade();
size_t ClipBytes();
// Counts down delays, runs fades and forgets finished voices.
void Update(float realSeconds);

// Plays one variation of a group: empty variation takes the next in turn.
void Play(std::string_view group);
void Play(std::string_view group, float volumeFactor, std::string_view variation = {}, float delaySeconds = 0.0f);
// Stops a group's voices (and its pending delayed plays), with an optional fade.
void StopGroup(std::string_view group, float fadeSeconds = 0.0f);
// Fades out everything playing in a group over a time, then stops it.
void FadeOutGroup(std::string_view group, float seconds);
void SetGroupVolume(std::string_view group, float volume);
float GroupVolume(std::string_view group);
// Loudest effective volume among the group's playing voices; 0 when none.
float GroupLevel(std::string_view group);

float MasterVolume();
void SetMasterVolume(float volume);
float PlaylistVolume();
void SetPlaylistVolume(float volume);

// Cross-fades to a playlist (a registered music track); the same one again is a no-op.
void PlayPlaylist(std::string_view name, float fadeSeconds = 1.0f);
void StopPlaylist(float fadeSeconds = 1.0f);
// Moves the fader of all playlists to a volume over a time.
void FadePlaylistsToVolume(float volume, float seconds);
// The playlist playing or waiting to play; empty when none.
const std::string& CurrentPlaylist();
// Effective volume of the current playlist's music now; 0 when none sounds.
float MusicLevel();

// The last plays, oldest first (at most a few hundred).
const std::vector<SoundPlay>& History();
void ClearHistory();
bool WasPlayed(std::string_view group);

}  // namespace Sound
}  // namespace lh
