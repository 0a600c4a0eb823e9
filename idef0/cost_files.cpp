// Cost files. The ABC spreadsheet has one row per activity box in the
// order a reader of the model meets them (each page's boxes by number, a
// box's decomposition right after it), so the roll-up of a decomposition
// can be written as formulas over the rows of its child boxes and the
// spreadsheet recomputes it. The EZA activity list has the same order with
// each box's level.
#include "idef0/cost_files.h"

#include <cstdlib>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "exchange/idef0_reports.h"
#include "exchange/object_texts.h"
#include "idef0/activity_boxes.h"
#include "idef0/activity_costing.h"
#include "idef0/command_guards.h"
#include "idef0/cost_units.h"
#include "idef0/page_setup.h"
#include "method/method_codes.h"
#include "method/method_settings.h"
#include "method/method_utilities.h"
#include "method/node_labels.h"
#include "method/string_list.h"
#include "platform/kernel/kernel.h"
#include "store/engine_interface.h"
#include "store/memory_blocks.h"
#include "store/object_table.h"
#include "store/object_tree.h"

namespace idef0 {

namespace {

using store::ObjectId;

constexpr uint16_t kNodeTitleId = 62733;
constexpr uint16_t kTitleTitleId = 62734;
constexpr uint16_t kTotalCostTitleId = 62735;
constexpr uint16_t kDurationTitleId = 62736;
constexpr uint16_t kFrequencyTitleId = 62737;
constexpr uint16_t kExportingStatusId = 62738;
constexpr uint16_t kImportingStatusId = 62739;
constexpr uint16_t kComputingStatusId = 62740;
constexpr uint16_t kValueAddedTitleId = 62743;
constexpr uint16_t kNonValueAddedTitleId = 62744;
constexpr uint16_t kLotusCellId = 60758;            // {CELL-ENTER "
constexpr uint16_t kLotusFormulaId = 60759;         // {CELL-ENTER "=
constexpr uint16_t kLotusSumId = 60760;             // {CELL-ENTER "=(
constexpr uint16_t kLotusNextFormulaId = 60761;     // {R}{CELL-ENTER "=
constexpr uint16_t kLotusNextSumId = 60762;         // {R}{CELL-ENTER "=(
constexpr uint16_t kLotusNextNumberCellId = 60763;  // {R}{CELL-ENTER "%d"}
constexpr uint16_t kLotusNextTextCellId = 60764;    // {R}{CELL-ENTER "%s"}
constexpr uint16_t kExcelSumId = 60765;             // \t=(
constexpr uint16_t kExcelNumberCellId = 60766;      // \t%d
constexpr uint16_t kExcelTextCellId = 60767;        // \t%s

constexpr const char* kLotusCellEnd = "\"}";
constexpr const char* kLotusTotalEnd = "\"}{R}";
constexpr const char* kLineEnd = "\r\n";

// Spreadsheet macros break lines of this length; a line that long is split
// once, after the last closing brace that comes early enough.
constexpr size_t kLongLine = 512;
constexpr size_t kSplitWithin = 510;

constexpr int16_t kScopeValueAdded = 1;
constexpr int16_t kScopeNonValueAdded = 2;
constexpr int16_t kScopeBoth = 3;
constexpr int32_t kClassValueAdded = 1;
constexpr int32_t kClassNonValueAdded = 2;

std::string Text(uint16_t id) {
  const char* text = api::GetStringResource(id);
  return text ? text : "";
}

// The format's first %s or %d filled with the text; the text itself is
// never read as a format.
std::string Fill(const std::string& format, const std::string& text) {
  const size_t at = format.find('%');
  if (at == std::string::npos || at + 1 >= format.size()) return format;
  return format.substr(0, at) + text + format.substr(at + 2);
}

// The letter(s) of the k-th column after the title column: C to Z, then
// AA, AB, ...
std::string ColumnLetter(int32_t k) {
  if (k < 24) return std::string(1, static_cast<char>('C' + k));
  const int32_t rest = k - 24;
  std::string letters;
  letters += static_cast<char>('A' + rest / 26);
  letters += static_cast<char>('A' + rest % 26);
  return letters;
}

void WriteLine(win::HFILE file, std::string line, bool splitLong) {
  if (splitLong && line.size() >= kLongLine) {
    const size_t brace = std::string_view(line).substr(0, kSplitWithin).rfind('}');
    if (brace != std::string::npos) line.insert(brace + 1, 1, '\r');
  }
  // Write errors are not reported: the export goes on as far as it can.
  win::_hwrite(file, line.data(), static_cast<win::LONG>(line.size()));
}

// A box's row in the visiting order, its level and the rows of the boxes
// of its child page.
struct VisitedBox {
  ObjectId box;
  int32_t level;
  int32_t parent;  // index of the box it decomposes, -1 on the top page
  bool hasChildPage;
  std::vector<int32_t> childRows;
};

constexpr int32_t kFirstBoxRow = 3;

class ModelVisit {
 public:
  explicit ModelVisit(ObjectId top) {
    if (top) Visit(top, 1, -1);
    for (size_t i = 0; i < boxes_.size(); ++i)
      if (boxes_[i].parent >= 0)
        boxes_[static_cast<size_t>(boxes_[i].parent)].childRows.push_back(RowOf(i));
  }
  const std::vector<VisitedBox>& Boxes() const { return boxes_; }
  static int32_t RowOf(size_t index) { return kFirstBoxRow + static_cast<int32_t>(index); }

 private:
  // A page being walked: its boxes by number and the next one to visit.
  struct OpenPage {
    std::vector<ObjectId> boxes;
    size_t next;
    int32_t level;
    int32_t parent;
  };

  // Depth first without recursion, so a deep hierarchy cannot exhaust the
  // stack.
  void Visit(ObjectId top, int32_t level, int32_t parent) {
    std::vector<OpenPage> open;
    Open(top, level, parent, &open);
    while (!open.empty()) {
      OpenPage& current = open.back();
      if (current.next == current.boxes.size()) {
        open.pop_back();
        continue;
      }
      const ObjectId box = current.boxes[current.next++];
      const ObjectId child = method::GetChildPage(box);
      const int32_t index = static_cast<int32_t>(boxes_.size());
      const int32_t boxLevel = current.level;
      boxes_.push_back({box, boxLevel, current.parent, child != 0, {}});
      if (child) Open(child, boxLevel + 1, index, &open);
    }
  }

  void Open(ObjectId page, int32_t level, int32_t parent, std::vector<OpenPage>* open) {
    // A file can make refinements loop or share a page: each page once.
    if (!pages_.insert(page).second) return;
    api::ShowStatusMessage(Fill(Text(kExportingStatusId), method::GetPageNodeLabel(page)).c_str());
    int32_t count = 0;
    ObjectId* ids = nullptr;
    method::ListPageObjectsByKind(page, method::kCodeActivityBox, &count, &ids);
    method::SortBoxesByNumber(ids, count);
    open->push_back({std::vector<ObjectId>(ids, ids + count), 0, level, parent});
    store::FreeFarBuffer(ids);
  }

  std::vector<VisitedBox> boxes_;
  std::unordered_set<ObjectId> pages_;
};

struct CentreColumns {
  int32_t count;
  bool frequency;
  std::string total, duration, frequencyColumn, valueAdded;
};

CentreColumns Columns(int32_t centres, bool frequency) {
  CentreColumns c{centres, frequency, ColumnLetter(centres), ColumnLetter(centres + 1),
                  ColumnLetter(centres + 2), ColumnLetter(centres + 2 + (frequency ? 1 : 0))};
  return c;
}

// The value's text without commas when it is a number, else "0".
std::string NumberCellText(method::StringList values, int32_t i) {
  char* item = method::GetStringListItem(values, i);
  std::string text;
  if (item) {
    for (const char* p = item; *p; ++p)
      if (*p != ',') text += *p;
    store::FreeFarBuffer(item);
  }
  const char* begin = text.c_str();
  char* end = nullptr;
  std::strtod(begin, &end);
  if (end == begin) return "0";
  while (*end == ' ') ++end;
  return *end == '\0' ? text : "0";
}

std::string JoinedRows(const std::string& column, const std::vector<int32_t>& rows) {
  std::string out;
  for (size_t i = 0; i < rows.size(); ++i) {
    if (i) out += '+';
    out += column + std::to_string(rows[i]);
  }
  return out;
}

class AbcWriter {
 public:
  AbcWriter(win::HFILE file, bool lotus)
      : file_(file),
        lotus_(lotus),
        settings_(GetCostSettings()),
        rollUp_(settings_.rollUpCosts != 0),
        scope_(settings_.displayScope) {
    std::string names;
    GetCostCentreNames(&names);
    const int32_t n = CountCostCentres(names);
    for (int32_t i = 0; i < n; ++i) {
      std::string name;
      GetCostCentreName(names, i, &name);
      centreNames_.push_back(name);
    }
    columns_ = Columns(n, settings_.useFrequency != 0);
  }

  void WriteHeader() {
    std::vector<std::string> titles{Text(kNodeTitleId), Text(kTitleTitleId)};
    titles.insert(titles.end(), centreNames_.begin(), centreNames_.end());
    titles.push_back(Text(kTotalCostTitleId));
    titles.push_back(Text(kDurationTitleId));
    if (columns_.frequency) titles.push_back(Text(kFrequencyTitleId));
    titles.push_back(Text(ScopeHasValueAdded() ? kValueAddedTitleId : kNonValueAddedTitleId));
    std::string line;
    if (lotus_) {
      line = "{SELECT A1}";
      for (size_t i = 0; i < titles.size(); ++i)
        line += (i ? "{R}" : "") + lotusCell_ + titles[i] + kLotusCellEnd;
      line += kLineEnd;
    } else {
      for (size_t i = 0; i < titles.size(); ++i) line += (i ? "\t" : "") + titles[i];
      line += std::string(kLineEnd) + kLineEnd;
    }
    WriteLine(file_, line, lotus_);
  }

  void WriteBox(const VisitedBox& visited, int32_t row) {
    const ObjectId box = visited.box;
    const std::string r = std::to_string(row);
    const bool sums = !visited.childRows.empty() && rollUp_;
    std::string name, number;
    exchange::GetBoxNumberAndName(box, &name, &number);
    std::string line;
    if (lotus_)
      line = "{SELECT A" + r + "}" + lotusCell_ + number + kLotusCellEnd + "{R}" + lotusCell_ + name +
             kLotusCellEnd;
    else
      line = number + "\t" + name;

    // A product makes the cell a formula in either form; without the "="
    // a spreadsheet would take "10*F5" as text.
    std::string factors;
    if (columns_.frequency) factors += "*" + columns_.frequencyColumn + r;
    if (scope_ != kScopeBoth) factors += "*" + columns_.valueAdded + r;
    method::StringList values = GetCostValues(box);
    for (int32_t i = 0; i < columns_.count; ++i) {
      const std::string column = ColumnLetter(i);
      if (sums)
        line += (lotus_ ? lotusNextSum_ : excelSum_) + JoinedRows(column, visited.childRows) + ")";
      else
        line += (lotus_ ? lotusNextFormula_ : factors.empty() ? "\t" : "\t=") +
                NumberCellText(values, i);
      line += factors;
      if (lotus_) line += kLotusCellEnd;
    }
    method::FreeStringList(values);

    line += lotus_ ? lotusNextFormula_ : excelSum_;
    for (int32_t i = 0; i < columns_.count; ++i) line += (i ? "+" : "") + ColumnLetter(i) + r;
    line += lotus_ ? kLotusTotalEnd : ")";

    if (sums) {
      line += (lotus_ ? lotusSum_ : excelSum_) + JoinedRows(columns_.duration, visited.childRows) + ")";
    } else {
      if (lotus_)
        line += columns_.frequency ? lotusFormula_ : lotusCell_;
      else
        line += columns_.frequency ? "\t=" : "\t";
      line += DurationText(box);
    }
    if (columns_.frequency) {
      line += "*" + columns_.frequencyColumn + r;
      if (lotus_) line += kLotusCellEnd;
      line += Fill(lotus_ ? lotusNextText_ : excelText_, GetActivityFrequency(box));
    } else if (lotus_) {
      line += kLotusCellEnd;
    }
    line += Fill(lotus_ ? lotusNextNumber_ : excelNumber_, std::to_string(ValueAddedFlag(visited)));
    line += kLineEnd;
    WriteLine(file_, line, lotus_);
  }

 private:
  bool ScopeHasValueAdded() const { return scope_ == kScopeValueAdded || scope_ == kScopeBoth; }

  int32_t ValueAddedFlag(const VisitedBox& visited) const {
    if (visited.hasChildPage && rollUp_) return 1;
    const int32_t cls = GetValueAddedClass(visited.box);
    if (ScopeHasValueAdded()) return cls == kClassValueAdded ? 1 : 0;
    if (scope_ == kScopeNonValueAdded) return cls == kClassNonValueAdded ? 1 : 0;
    return 0;
  }

  // Every duration in the default unit: the roll-up formulas add the rows
  // of the child boxes, and the import reads the default unit back.
  std::string DurationText(ObjectId box) const {
    ActivityDuration duration{0.0, settings_.defaultTimeUnit};
    GetActivityDuration(box, &duration);
    return FormatDurationValue(SecondsToTimeUnit(duration.seconds, settings_.defaultTimeUnit));
  }

  win::HFILE file_;
  bool lotus_;
  CostSettings settings_;
  bool rollUp_;
  int16_t scope_;
  std::vector<std::string> centreNames_;
  CentreColumns columns_{};
  const std::string lotusCell_ = Text(kLotusCellId);
  const std::string lotusFormula_ = Text(kLotusFormulaId);
  const std::string lotusSum_ = Text(kLotusSumId);
  const std::string lotusNextFormula_ = Text(kLotusNextFormulaId);
  const std::string lotusNextSum_ = Text(kLotusNextSumId);
  const std::string lotusNextNumber_ = Text(kLotusNextNumberCellId);
  const std::string lotusNextText_ = Text(kLotusNextTextCellId);
  const std::string excelSum_ = Text(kExcelSumId);
  const std::string excelNumber_ = Text(kExcelNumberCellId);
  const std::string excelText_ = Text(kExcelTextCellId);
};

void WriteEzaFile(win::HFILE file, const ModelVisit& visit, bool splitLong) {
  for (const char* head : {"EASYABC", "VERSION\t1.0", "ACTIVITY", "DECOMPOSITION_BY_LEVEL"})
    WriteLine(file, std::string(head) + kLineEnd, splitLong);
  for (const VisitedBox& visited : visit.Boxes()) {
    std::string name, number;
    exchange::GetBoxNumberAndName(visited.box, &name, &number);
    WriteLine(file,
              number + "\t" + std::to_string(visited.level) + "\t" + name + "\t" +
                  (visited.hasChildPage ? 'C' : 'A') + kLineEnd,
              splitLong);
  }
}

// ---- Import ----

// The activity boxes by node number, made once per import: each line
// looks its box up as FindBoxByNodeNumber would, without walking the model.
class BoxIndex {
 public:
  BoxIndex() {
    const ObjectId diagram = api::GetDiagramObject();
    for (ObjectId page = store::GetFirstChild(diagram); page; page = store::GetNextSibling(page)) {
      if (!store::IsPage(page) || !method::IsIdef0Page(page)) continue;
      const std::string label = method::GetPageNodeLabel(page);
      for (ObjectId node = store::GetFirstChild(store::GetNodeHeader(page)); node;
           node = store::GetNextSibling(node)) {
        char number[kBoxNumberTextCapacity];
        if (method::IsActivityBox(node) && GetBoxNumberText(node, number))
          boxes_.emplace(Key(label, number), node);  // the first such box wins
      }
    }
  }

  ObjectId Find(std::string_view text) const {
    std::string plain, parent;
    if (!method::ParseNodeNumber(text, &plain) || !method::ParentLabelOf(plain, &parent)) return 0;
    const std::string_view typed =
        method::GetOption(2) == 1 && !text.empty() ? text.substr(text.size() - 1) : text;
    const auto found = boxes_.find(Key(parent, typed));
    return found == boxes_.end() ? 0 : found->second;
  }

 private:
  static std::string Key(std::string_view label, std::string_view number) {
    std::string key(label);
    key += '\0';
    key += number;
    return key;
  }
  std::unordered_map<std::string, ObjectId> boxes_;
};

// A number field: leading "=" and "(" skipped, then digits, one ".", and
// digits; the first other character ends it.
std::string NumberField(std::string_view field) {
  size_t i = 0;
  while (i < field.size() && (field[i] == '=' || field[i] == '(')) ++i;
  std::string out;
  bool point = false;
  for (; i < field.size(); ++i) {
    const char c = field[i];
    if (c >= '0' && c <= '9') {
      out += c;
    } else if (c == '.' && !point) {
      out += c;
      point = true;
    } else {
      break;
    }
  }
  return out;
}

std::vector<std::string_view> SplitFields(std::string_view line) {
  std::vector<std::string_view> fields;
  size_t start = 0;
  for (;;) {
    const size_t tab = line.find('\t', start);
    fields.push_back(line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
    if (tab == std::string_view::npos) return fields;
    start = tab + 1;
  }
}

class AbcReader {
 public:
  AbcReader()
      : settings_(GetCostSettings()),
        rollUp_(settings_.rollUpCosts != 0),
        frequency_(settings_.useFrequency != 0) {
    std::string names;
    GetCostCentreNames(&names);
    centres_ = CountCostCentres(names);
  }

  void ReadLine(std::string_view line) {
    const std::vector<std::string_view> fields = SplitFields(line);
    const ObjectId box = index_.Find(fields[0]);
    if (box == 0) return;
    // A decomposed box takes its values from its children while roll-up is
    // on: the file's sums of it are not stored.
    if (rollUp_ && method::GetChildPage(box) != 0) return;
    size_t next = 2;
    if (fields.size() < next + static_cast<size_t>(centres_)) return;
    method::StringList values = method::CreateStringList();
    if (values == nullptr) return;
    for (int32_t i = 0; i < centres_; ++i)
      method::AppendStringListItem(values, NumberField(fields[next++]).c_str());
    SetCostValues(box, values);
    method::FreeStringList(values);

    if (++next >= fields.size()) return;  // the total, not used
    const std::string duration = NumberField(fields[next++]);
    SetActivityDuration(
        box, {TimeUnitToSeconds(std::atof(duration.c_str()), settings_.defaultTimeUnit), settings_.defaultTimeUnit});
    if (frequency_) {
      if (next >= fields.size()) return;
      SetActivityFrequency(box, std::string(fields[next++]).c_str());
    }
    if (next >= fields.size()) return;
    const std::string_view flag = fields[next];
    if (flag != "0" && flag != "1") return;
    const bool valueAddedOn = settings_.displayScope == kScopeValueAdded || settings_.displayScope == kScopeBoth;
    const bool one = flag == "1";
    const bool nonValueAddedOn = settings_.displayScope == kScopeNonValueAdded;
    if (valueAddedOn)
      SetValueAddedClass(box, one ? kClassValueAdded : kClassNonValueAdded);
    else if (nonValueAddedOn)
      SetValueAddedClass(box, one ? kClassNonValueAdded : kClassValueAdded);
  }

 private:
  CostSettings settings_;
  bool rollUp_;
  bool frequency_;
  int32_t centres_ = 0;
  BoxIndex index_;
};

}  // namespace

int16_t ExportCostFile(win::HFILE file, int16_t form) {
  const WaitCursor wait;
  const bool lotus = method::GetOption(47) == 1;
  const ModelVisit visit(FindTopDiagramPage());
  if (form == 2) {
    WriteEzaFile(file, visit, lotus);
  } else {
    AbcWriter writer(file, lotus);
    writer.WriteHeader();
    const std::vector<VisitedBox>& boxes = visit.Boxes();
    for (size_t i = 0; i < boxes.size(); ++i) writer.WriteBox(boxes[i], ModelVisit::RowOf(i));
  }
  api::ClearStatusMessage();
  return 1;
}

int16_t ImportCostFile(win::HFILE file) {
  const WaitCursor wait;
  api::ShowStatusMessage(Text(kImportingStatusId).c_str());
  AbcReader reader;
  // Lines end at a CR or LF; a pair such as CR LF ends one line, and empty
  // lines are skipped. No length limit: a line is kept whole however long.
  std::string line;
  char buffer[512];
  for (;;) {
    const win::UINT got = win::_lread(file, buffer, sizeof buffer);
    if (got == 0 || got == win::HFILE_ERROR_UINT) break;
    for (win::UINT i = 0; i < got; ++i) {
      const char c = buffer[i];
      if (c != '\r' && c != '\n') {
        line += c;
      } else if (!line.empty()) {
        reader.ReadLine(line);
        line.clear();
      }
    }
  }
  if (!line.empty()) reader.ReadLine(line);
  if (GetCostSettings().automaticCalculation) {
    api::ShowStatusMessage(Text(kComputingStatusId).c_str());
    ComputeCostRollUps();
  }
  api::ClearStatusMessage();
  return 1;
}

int CompareBoxNames(store::ObjectId a, store::ObjectId b) { return exchange::CompareDisplayNames(&a, &b); }

}  // namespace idef0
