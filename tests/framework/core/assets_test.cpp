/*
 * Checks that data survives being written and read back, that damaged input is refused, and that
 * asset libraries answer correctly for what they hold and what they lack. One sample value goes
 * through the XML and binary formats and also supplies the bytes that are cut short. The library
 * tests add small data files to the app and load them as assets, so they cover the reading of
 * those definitions as well.
 */
#include "framework/core/assets/asset_libraries.h"
#include "framework/core/assets/data_serializer.h"
#include "support/engine/test_app.h"
#include "support/temporary_folder.h"

namespace tovake {
namespace {

using AssetTools = EngineTest;

struct Save {
  // The first key has a space and angle brackets, which an XML element name cannot contain, so the
  // format has to carry keys in another way.
  void Map(JsonMapper& json) { json("a <name>", name)("scores", scores)("ratio", ratio)("best", best); }
  bool operator==(const Save&) const = default;

  std::string name;
  std::vector<int64_t> scores;
  double ratio = 0;
  std::optional<bool> best;
};

// These values are chosen to break a careless format: outer spaces, markup, text that already
// looks escaped, and a fraction with no exact binary form. INT64_MAX would be rounded if it passed
// through a double.
const Save kSave{" <a> &amp; \"b\" ", {-1, INT64_MAX}, 0.1, true};

TEST_F(AssetTools, ValuesSurviveBothFormats) {
  const TemporaryFolder folder;
  DataSerializer::SerializeXmlToFile(kSave, folder.path + "/save.xml");
  EXPECT_EQ(DataSerializer::DeserializeXmlFromFile<Save>(folder.path + "/save.xml"), kSave);
  DataSerializer::SerializeBinaryData(ToJson(kSave), folder.path + "/save.bin");
  EXPECT_EQ(DataSerializer::DeserializeBinaryFile(folder.path + "/save.bin"), ToJson(kSave));
}

TEST_F(AssetTools, DamagedDataGivesNothing) {
  app.ExpectError("DataSerializer");
  const std::string bytes = DataSerializer::SerializeBinaryData(ToJson(kSave));
  // Every shorter prefix is tried, from no bytes to all but the last, so a cut at any point has to
  // be noticed.
  for (size_t length = 0; length < bytes.size(); ++length) {
    EXPECT_FALSE(DataSerializer::DeserializeBinaryData(bytes.substr(0, length)));
  }
  EXPECT_FALSE(DataSerializer::DeserializeBinaryData(std::string(100000, '\6')));
  // In order: nothing at all, an unclosed element, an unknown one, text after the end, and a
  // well-formed array where Save needs an object.
  for (const char* xml : {"", "<object>", "<other></other>", "<text>a</text>b", "<array></array>"}) {
    EXPECT_FALSE(DataSerializer::DeserializeXml<Save>(xml)) << xml;
  }
}

TEST_F(AssetTools, EveryRequestDuringALoadIsAnsweredOnce) {
  app.AddFile("table.csv", "cells");
  app.AddFile("library", "{type: AsyncAssetLibrary, referenceInfos: [{id: table, reference: table}]}");
  AsyncAssetLibrary& library = *LoadAsset<AsyncAssetLibrary>("library");
  std::string answers;
  const auto ask = [&](const char* id) {
    library.GetAsset<TextAsset>(Owner::WholeRun(), id, [&](TextAsset* table) { answers += table->text + " "; });
  };
  ask("table");
  ask("table");
  // Nothing is answered within the call while the asset is still loading. Both requests wait for
  // the same load and get their own answer once frames have run.
  EXPECT_EQ(answers, "");
  app.RunFrames(3);
  EXPECT_EQ(answers, "cells cells ");
  app.ExpectError("Id is not exists. other");
  ask("other");
  // The table is loaded by now, so this answer comes at once, without a frame. The unknown id
  // before it logs an error and adds nothing.
  ask("table");
  EXPECT_EQ(answers, "cells cells cells ");
}

TEST_F(AssetTools, LibrariesGiveNoneForWhatTheyLack) {
  app.AddFile("list", "{type: AssetList, assets: [art/ui/ring, sounds/ui/click, templates/ui/label]}");
  app.AddFile("dictionary", "{type: AssetDictionary, assets: {ring: art/ui/ring}}");
  app.AddFile("resources/TempLibrary", "{type: TempLibrary, definitions: [{id: a}, {id: b}]}");
  const AssetList& list = *LoadAsset<AssetList>("list");
  const AssetDictionary& dictionary = *LoadAsset<AssetDictionary>("dictionary");
  EXPECT_EQ(list[0], LoadAsset<Asset>("art/ui/ring"));
  EXPECT_EQ(dictionary.TryGetValue<Asset>("ring"), list[0]);
  EXPECT_EQ(TempLibrary::instance()->GetTemp("b")->id, "b");

  app.ExpectError("Id not found. Id: c");
  // The list holds indices 0 to 2, so both -1 and 3 fall outside. The last lookup finds the ring,
  // but as the wrong type, which also counts as none.
  EXPECT_FALSE(list[-1] || list[3] || dictionary["disc"] || dictionary.TryGetValue<AssetList>("ring"));
  EXPECT_FALSE(TempLibrary::instance()->GetTemp("c"));
}

}  // namespace
}  // namespace tovake
