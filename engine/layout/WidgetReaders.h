#pragma once
// Registers the node types of engine/ui with the layout reader, so layout
// files can name them: Button, ImageView, Text, TextBMFont, TextAtlas,
// LoadingBar, Layout, ScrollView and ListView. Their "props" are described in
// README.md beside this file.
//
// Call once before the first layout file that uses them is built (the game's
// start-up does); calling again changes nothing.

namespace engine {

void registerWidgetReaders();

} // namespace engine
