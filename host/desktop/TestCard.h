#pragma once
// The engine's test card: one still scene that uses every kind of drawing
// (colour layers, pictures, a nine-slice panel, text, progress timers, a
// clip, a render texture) instead of the game, for checking a display or a
// driver. A touch moves the white marker to the finger; the back key turns
// it red. Nothing on it moves by itself, so every frame looks the same until
// it is touched.

namespace engine {
class Scene;
}

namespace host {

// Needs the director's view with its design size set.
engine::Scene* makeTestCard();

} // namespace host
