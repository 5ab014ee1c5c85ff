#pragma once
// Scene loads and unloads asked for during a frame wait here for the frame's
// end; between frames they run at once.

#include "platform/engine/SceneManager.h"

#include <string>
#include <vector>

class SceneLoading {
 public:
  struct Request {
    enum class Kind { LoadFile, LoadText, Unload } kind = Kind::LoadFile;
    std::string name;
    std::string path;  // file to read, or "" for text
    std::string text;
    int buildIndex = -1;
    LoadSceneMode mode = LoadSceneMode::Single;
  };
  // Runs now or queues; returns the content errors when it ran now.
  static std::vector<std::string> Submit(Request request);
  static void RunPending();
  static void Reset();
  static std::vector<std::string>& LastErrors();
  // The build list from data/scenes/build.json (read once per world).
  static const std::vector<std::string>& BuildList();

 private:
  static std::vector<std::string> Perform(const Request& request);
};
