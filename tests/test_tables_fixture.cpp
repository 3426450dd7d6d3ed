// Every row and help line of the item, enemy and technique tables against a
// second copy typed out by hand (tests/fixtures/tables.tsv). A row missing
// from the copy must be empty in the game.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "data/tables.h"

namespace zv {
namespace {

struct Row {
  std::string name;         // the name, or the help line
  std::vector<int> values;  // the numbers after the name
};

// kind ("item", "enemy", ...) -> number -> row
using Fixture = std::map<std::string, std::map<int, Row>>;

std::vector<std::string> SplitTabs(const std::string& line) {
  std::vector<std::string> out;
  std::string field;
  std::istringstream in(line);
  while (std::getline(in, field, '\t')) out.push_back(field);
  return out;
}

const Fixture& Typed() {
  static const Fixture fixture = [] {
    Fixture f;
    const std::map<std::string, size_t> numbersPerKind = {
        {"item", 3}, {"item-help", 0}, {"enemy", 7}, {"technique", 4}, {"technique-help", 0}};
    std::ifstream in(std::string(ZV_SOURCE_DIR) + "/tests/fixtures/tables.tsv");
    EXPECT_TRUE(in.good()) << "tests/fixtures/tables.tsv is missing";
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
      ++lineNo;
      if (line.empty() || line[0] == '#') continue;
      std::vector<std::string> cells = SplitTabs(line);
      auto kind = cells.empty() ? numbersPerKind.end() : numbersPerKind.find(cells[0]);
      if (kind == numbersPerKind.end() || cells.size() != 3 + kind->second) {
        ADD_FAILURE() << "tables.tsv line " << lineNo << " is malformed: " << line;
        continue;
      }
      Row row{cells[2], {}};
      for (size_t i = 3; i < cells.size(); ++i) row.values.push_back(std::stoi(cells[i]));
      const int no = std::stoi(cells[1]);
      EXPECT_TRUE(f[cells[0]].emplace(no, row).second) << "tables.tsv line " << lineNo << " repeats row " << no;
    }
    return f;
  }();
  return fixture;
}

const std::map<int, Row>& Rows(const std::string& kind) {
  static const std::map<int, Row> none;
  auto it = Typed().find(kind);
  return it == Typed().end() ? none : it->second;
}

const GameTables& Filled() {
  static const GameTables tables = [] {
    GameTables t;
    FillTables(t);
    return t;
  }();
  return tables;
}

// Compares one table row with the typed copy: the name and every column
// (column 0 is the row's own number), or an empty row when none was typed.
void ExpectRow(const std::string& kind, int no, const std::string& name, const int16_t* columns, int columnCount) {
  SCOPED_TRACE(kind + " " + std::to_string(no));
  const auto& rows = Rows(kind);
  auto it = rows.find(no);
  if (it == rows.end()) {
    EXPECT_EQ(name, "");
    for (int c = 0; c < columnCount; ++c) EXPECT_EQ(columns[c], 0) << "column " << c;
    return;
  }
  EXPECT_EQ(name, it->second.name);
  ASSERT_EQ(static_cast<int>(it->second.values.size()), columnCount - 1);
  EXPECT_EQ(columns[0], no) << "column 0 holds the row's number";
  for (int c = 1; c < columnCount; ++c) EXPECT_EQ(columns[c], it->second.values[c - 1]) << "column " << c;
}

void ExpectHelp(const std::string& kind, int no, const std::string& text) {
  const auto& rows = Rows(kind);
  auto it = rows.find(no);
  EXPECT_EQ(text, it == rows.end() ? std::string() : it->second.name) << kind << " " << no;
}

TEST(TablesTypedCopy, CopyHoldsEveryUsedRow) {
  // The counts of used rows guard the copy itself against a dropped line.
  EXPECT_EQ(Rows("item").size(), 33u);
  EXPECT_EQ(Rows("item-help").size(), 33u);
  EXPECT_EQ(Rows("enemy").size(), 26u);
  EXPECT_EQ(Rows("technique").size(), 41u);
  EXPECT_EQ(Rows("technique-help").size(), 17u);
}

TEST(TablesTypedCopy, EveryItemRowAndHelpLine) {
  const GameTables& t = Filled();
  for (int n = 0; n < kItemRows; ++n) {
    ExpectRow("item", n, t.ItemNames[n], t.ItemData[n], kItemColumns);
    ExpectHelp("item-help", n, t.ItemDescriptions[n]);
  }
}

TEST(TablesTypedCopy, EveryEnemyRow) {
  const GameTables& t = Filled();
  for (int n = 0; n < kEnemyRows; ++n) ExpectRow("enemy", n, t.EnemyNames[n], t.EnemyData[n], kEnemyColumns);
}

TEST(TablesTypedCopy, EveryTechniqueRowAndHelpLine) {
  const GameTables& t = Filled();
  for (int n = 0; n < kTechniqueRows; ++n) {
    ExpectRow("technique", n, t.TechniqueNames[n], t.TechniqueData[n], kTechniqueColumns);
    ExpectHelp("technique-help", n, t.TechniqueDescriptions[n]);
  }
}

}  // namespace
}  // namespace zv
