#pragma once
// The seam through which the library's JNI load hook starts the game: the
// engine cannot name the game's app-init entry point, so the game hands it
// over while its library is being loaded, with a static registration object
// beside the entry point's definition:
//
//   static const engine::AppInitRegistration registration{&quillmere_app_init};
//
// Static objects of a shared library are constructed before the VM calls its
// JNI_OnLoad, which then runs the registered entry once per load. A later
// registration replaces an earlier one. No JNI header is needed to register.

namespace engine {

using AppInitEntry = void (*)();

void setAppInitEntry(AppInitEntry entry);
// Null until the game registered one.
AppInitEntry appInitEntry();

class AppInitRegistration {
public:
    explicit AppInitRegistration(AppInitEntry entry) { setAppInitEntry(entry); }
};

} // namespace engine
