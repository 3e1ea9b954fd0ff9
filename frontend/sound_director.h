// Sound that belongs to the whole game rather than one scene: the M key's mute, the click of every
// button, silence while the application is in the background, and the music, which fades in with each
// scene and ducks under the level-clear fanfare.
#pragma once

namespace cubi {

class World;
class AdsService;

namespace SoundDirector {

inline constexpr float kFirstFadeInSeconds = 2.5f;
inline constexpr float kSceneFadeInSeconds = 1.5f;
// A scene change dips the music to this and brings it back: heard with the cut of the picture,
// gentler than a restart.
inline constexpr float kSceneStartLevel = 0.45f;

// Hooks the director into the world's frames (the play log's frame number before the behaviours run,
// the audio service's update after them) and into the application's state changes, which the ads
// service delivers.
void Install(World& world, AdsService* appState);
// Ducks the music for a fanfare; the next scene brings it back.
void DuckMusic();

}  // namespace SoundDirector
}  // namespace cubi
