// Data assets and templates, loaded by their path under assets/ without the extension. Each is loaded once for each
// Application and stays until that ends.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/data/reader.h"
#include "platform/scene/object.h"

namespace tovake {

// Data shared by everything that refers to it. A YAML file names its class under `type`.
//
// A class can import files of another kind: it declares `static constexpr const char* kFileExtension = ".svg"` and
// overrides Import. A YAML file of the same name beside the imported one then sets its fields.
class Asset : public Object {
 public:
  static void Describe(Type<Asset>& type);

  // Throws DataError for contents that it cannot use.
  virtual void Import(std::string /*contents*/) {}
  std::string DebugName() const override { return path; }

  std::string name;  // the file's, without folder and extension
  std::string path;  // for an asset written inline, the file and line
};

// A text file, such as a table.
class TextAsset : public Asset {
 public:
  static constexpr const char* kFileExtension = ".csv";

  void Import(std::string contents) override { text = std::move(contents); }

  std::string text;
};

Object* LoadObject(std::string_view path, const WantedClass& wanted);

// T is an asset class, GameObject for a template, or a component on a template's root. None when there is no such file
// or it holds something else; none, after an error line, when its data is wrong.
template <class T>
T* LoadAsset(std::string_view path) {
  return dynamic_cast<T*>(LoadObject(path, WantedClass::Of<T>()));
}

// What code loads by name: the same, for paths under assets/resources/.
namespace Resources {

std::vector<std::string> ListPaths(std::string_view pathOrFolder);
void LoadLater(Owner owner, std::function<void()> load);

template <class T>
T* Load(std::string_view path) {
  return LoadAsset<T>("resources/" + std::string(path));
}

// For data that the program cannot do without. Throws DataError when it does not load, so that damaged data is logged
// with the place that needed it, rather than reaching a null pointer.
template <class T>
T& LoadRequired(std::string_view path) {
  if (T* loaded = Load<T>(path)) return *loaded;
  throw DataError("resources/" + std::string(path) + " does not load, so the game's data is damaged or incomplete");
}

// Every T at or below the path, sorted by path.
template <class T>
std::vector<T*> LoadAll(std::string_view pathOrFolder) {
  std::vector<T*> found;
  for (const std::string& path : ListPaths(pathOrFolder)) {
    if (T* loaded = Load<T>(path)) found.push_back(loaded);
  }
  return found;
}

// Calls back later, never inside this call.
template <class T>
void LoadAsync(Owner owner, std::string path, std::function<void(T*)> onLoaded) {
  LoadLater(owner, [path = std::move(path), onLoaded = std::move(onLoaded)] { onLoaded(Load<T>(path)); });
}

}  // namespace Resources
}  // namespace tovake
