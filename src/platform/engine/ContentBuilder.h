#pragma once
// Builds game objects from the JSON of a scene or a template (the format is
// described in ContentLoader.h). Objects are made with Awake held back; once
// the whole file is built, references are resolved and the caller finishes
// the branches (Awake, OnEnable).

#include "platform/math.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

class Component;
class GameObject;
class Transform;

// Names that content turns into file names (templates, scenes): plain names only,
// so a name from a file or a peer never reaches outside the content folder.
bool ContentNameIsSafe(std::string_view name);

class ContentBuilder {
 public:
  // `file` names the file in error messages.
  ContentBuilder(std::string file, std::vector<std::string>& errors, int depth = 0);

  // One object (and its children) from an OBJECT node; nullptr when the node is not an object.
  GameObject* BuildObject(const nlohmann::json& node, Transform* parent, const std::string& parentPath);
  // A template's root, to resolve its relative paths; a scene's file roots otherwise.
  void SetTemplateRoot(GameObject* root) { templateRoot = root; }
  void AddFileRoot(GameObject* root) { fileRoots.push_back(root); }
  // Second pass: every reference field of every component built.
  void ResolveReferences();

  // The template document by name (cached), or nullptr with the reason in `error`.
  static const nlohmann::json* Template(std::string_view name, std::string& error, std::string& file);
  // Tests: a template given as text, found before any file of that name.
  static void Define(std::string name, std::string text);
  // Drops cached and defined templates.
  static void Forget();

 private:
  struct Pending {
    Component* component;
    const nlohmann::json* node;
    std::string objectPath;
    // A placed template's component: its relative paths start at this root and
    // its messages name its own file. nullptr: this builder's own.
    GameObject* root = nullptr;
    std::string file;
  };
  void Fail(const std::string& objectPath, const std::string& what);
  void ApplyObjectKeys(GameObject* go, const nlohmann::json& node, const std::string& path, bool fromTemplate);
  void AddComponent(GameObject* go, const nlohmann::json& node, const std::string& path);
  GameObject* ResolvePath(const std::string& path, GameObject* root, std::string& error) const;

  std::string file;
  std::vector<std::string>& errors;
  int depth;
  GameObject* templateRoot = nullptr;
  std::vector<GameObject*> fileRoots;
  std::vector<Pending> pending;
};
