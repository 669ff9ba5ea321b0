// Text-edit records: the text, selection, justification, active flag and
// rectangles of an editable text. Each record's text lives in a block of the
// extension, replaced when the text changes. Every call on a record is
// recorded as a line naming it by its number.
#include "platform/host/extension/DrawingExtension.h"
#include "platform/host/extension/DrawingState.h"
#include "platform/host/extension/Extension.h"

#include "hostdriver/Drawing.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <string>

namespace {

using namespace HostDrawing;

// Keeps the live edit records in a map that both numbers them and tells whether a handle is valid.
// A call takes the drawing state's mutex, looks the handle up, changes the record and then adds
// its line to the drawing log; an unknown handle does nothing. Text changes from keys and from
// TESetText go through StoreText, which swaps the block and keeps the selection within the new
// length. Tests read copies of the records through LiveTextEdits.
struct EditRecords {
  std::map<TERecord*, int> live;  // record -> its number
  int nextNumber = 1;
};

EditRecords& Records() {
  static EditRecords* state = new EditRecords;
  return *state;
}

// Called with the lock held: the record's number, 0 when it is not a live record.
int NumberOf(TEHandle record) {
  // Only the pointer is compared, never followed, so a null or disposed handle can be asked about.
  // Numbers start at 1, which leaves 0 free for "not live".
  auto it = Records().live.find(record);
  return it == Records().live.end() ? 0 : it->second;
}

std::string Name(TEHandle record) { return "te " + std::to_string(NumberOf(record)); }

std::string TextOf(const TERecord* record) {
  // The block holds no terminator; teLength alone says where the text ends.
  if (record->hText == nullptr || record->teLength <= 0) return std::string();
  return std::string(*record->hText, static_cast<size_t>(record->teLength));
}

// Called with the lock held: the record's text becomes this one.
void StoreText(TERecord* record, const std::string& text) {
  // The record keeps its length in 16 signed bits, so longer text is cut to 32767 bytes.
  const auto length = static_cast<int16_t>(std::min<size_t>(text.size(), 32767));
  Handle block = HostExtension::NewBlock(length);
  // Without a new block the record keeps its old block and length.
  if (block == nullptr) return;
  std::memcpy(*block, text.data(), static_cast<size_t>(length));
  if (record->hText) HostExtension::FreeBlock(record->hText);
  record->hText = block;
  record->teLength = length;
  // A shorter text pulls the selection in: 8 to 10 over a text of 5 becomes 5 to 5.
  record->selStart = static_cast<int16_t>(std::min(record->selStart, length));
  record->selEnd = static_cast<int16_t>(std::min(record->selEnd, length));
}

// Frees the block and the record but leaves the map alone; the caller must remove the entry.
void Dispose(TERecord* record) {
  if (record->hText) HostExtension::FreeBlock(record->hText);
  delete record;
}

}  // namespace

namespace HostExtension {

TEHandle TENew(const Rect* destination, const Rect* view) {
  std::lock_guard<std::mutex> lock(State().mutex);
  if (!destination || !view) return nullptr;
  auto* record = new TERecord{*destination, *view, 0, 0, 0, 0, 0, nullptr};
  record->hText = NewBlock(0);
  // Entered in the map before the line is recorded, because Name looks the number up there. A
  // number is not given out again until ResetTextEdits.
  Records().live[record] = Records().nextNumber++;
  Record(Name(record) + " new " + Text(*destination));
  return record;
}

void TEDispose(TEHandle record) {
  std::lock_guard<std::mutex> lock(State().mutex);
  if (!NumberOf(record)) return;
  // Must come before the erase, after which the name would read "te 0".
  Record(Name(record) + " dispose");
  Records().live.erase(record);
  Dispose(record);
}

void TEActivate(TEHandle record) {
  std::lock_guard<std::mutex> lock(State().mutex);
  if (!NumberOf(record)) return;
  record->active = 1;
  Record(Name(record) + " activate");
}

void TEDeactivate(TEHandle record) {
  std::lock_guard<std::mutex> lock(State().mutex);
  if (!NumberOf(record)) return;
  record->active = 0;
  Record(Name(record) + " deactivate");
}

// The caret goes to the character boundary nearest the point; extending moves
// only the selection's end.
void TEClick(Point point, uint8_t extend, TEHandle record) {
  // Measured before locking: TextWidth takes the same mutex, and calling it with the lock held
  // would deadlock.
  int16_t width = TextWidth("x", 0, 1);
  std::lock_guard<std::mutex> lock(State().mutex);
  if (!NumberOf(record)) return;
  if (width <= 0) width = 6;
  // Half a width rounds to the nearer boundary: with left 10 and width 6, a click at 15 gives (5 +
  // 3) / 6 = 1 and one at 12 gives 0.
  const int offset = (point.h - record->destRect.left + width / 2) / width;
  const auto at = static_cast<int16_t>(std::max(0, std::min<int>(offset, record->teLength)));
  if (!extend) record->selStart = at;
  record->selEnd = at;
  // Keeps start at or before end: extending a selection of 3 to 5 with a click at 1 gives 1 to 3.
  if (record->selEnd < record->selStart) std::swap(record->selStart, record->selEnd);
  Record(Name(record) + " click " + Text(point.h, point.v) + " extend " + std::to_string(extend ? 1 : 0));
}

void TEIdle(TEHandle record) {
  std::lock_guard<std::mutex> lock(State().mutex);
  if (NumberOf(record)) Record(Name(record) + " idle");
}

void TEKey(int16_t key, TEHandle record) {
  std::lock_guard<std::mutex> lock(State().mutex);
  if (!NumberOf(record)) return;
  std::string text = TextOf(record);
  // The edits below need 0 <= start <= end <= length.
  size_t start = static_cast<size_t>(record->selStart), end = static_cast<size_t>(record->selEnd);
  const char character = static_cast<char>(key & 0xFF);
  if (character == 8) {  // backspace: the selection, or the character before the caret
    // With nothing selected, the range grows back by one character; at the start of the text it
    // stays empty and the erase does nothing.
    if (start == end && start > 0) --start;
    text.erase(start, end - start);
  } else {
    // The character replaces the selection, or is inserted at a bare caret: "abcd" with 1 to 3
    // selected and key x becomes "axd", caret at 2.
    text.replace(start, end - start, 1, character);
    ++start;
  }
  record->selStart = record->selEnd = static_cast<int16_t>(start);
  StoreText(record, text);
  // Other characters are recorded as their decimal code, so Return gives "key 13".
  const bool printable = character >= ' ' && character <= '~';
  Record(Name(record) + " key " + (printable ? std::string("'") + character + "'" : std::to_string(key & 0xFF)));
}

void TESetSelect(int32_t start, int32_t end, TEHandle record) {
  std::lock_guard<std::mutex> lock(State().mutex);
  if (!NumberOf(record)) return;
  const int32_t length = record->teLength;
  // Both ends are clamped, then ordered: over a text of 5, a start of 9 and an end of -2 select 0
  // to 5.
  start = std::max<int32_t>(0, std::min(start, length));
  end = std::max<int32_t>(0, std::min(end, length));
  if (end < start) std::swap(start, end);
  record->selStart = static_cast<int16_t>(start);
  record->selEnd = static_cast<int16_t>(end);
  Record(Name(record) + " select " + std::to_string(start) + "," + std::to_string(end));
}

void TESetText(const void* text, int32_t length, TEHandle record) {
  std::lock_guard<std::mutex> lock(State().mutex);
  if (!NumberOf(record)) return;
  const std::string value = text && length > 0 ? std::string(static_cast<const char*>(text), length) : std::string();
  // Puts the caret after the new text. It is set first because StoreText only ever lowers the
  // selection.
  record->selStart = record->selEnd = static_cast<int16_t>(std::min<size_t>(value.size(), 32767));
  StoreText(record, value);
  // Reads the text back from the record, so the line shows what was stored.
  Record(Name(record) + " text '" + TextOf(record) + "'");
}

void TEUpdate(const Rect* rect, TEHandle record) {
  std::lock_guard<std::mutex> lock(State().mutex);
  if (NumberOf(record) && rect) Record(Name(record) + " update " + Text(*rect));
}

Handle TEGetText(TEHandle record) {
  std::lock_guard<std::mutex> lock(State().mutex);
  // The block still belongs to the record, and the next text change or dispose frees it, so
  // callers should fetch it again after either.
  return NumberOf(record) ? record->hText : nullptr;
}

void TESetAlignment(int16_t justification, TEHandle record) {
  std::lock_guard<std::mutex> lock(State().mutex);
  if (!NumberOf(record)) return;
  record->just = justification;
  Record(Name(record) + " align " + std::to_string(justification));
}

}  // namespace HostExtension

namespace HostDrawing {

void ResetTextEdits() {
  std::lock_guard<std::mutex> lock(State().mutex);
  for (const auto& entry : Records().live) Dispose(entry.first);
  Records().live.clear();
  // Restarting the count gives the next records the same numbers on each run after a reset. No
  // dispose lines are recorded here.
  Records().nextNumber = 1;
}

}  // namespace HostDrawing

namespace HostTestDriver {

std::vector<TextEditState> LiveTextEdits() {
  std::lock_guard<std::mutex> lock(State().mutex);
  std::vector<TextEditState> records;
  for (const auto& entry : Records().live) {
    const TERecord* record = entry.first;
    records.push_back({entry.second, TextOf(record), record->selStart, record->selEnd, record->just,
                       record->active != 0, record->destRect});
  }
  // The map is ordered by address, which varies between runs; sorting by number gives creation
  // order.
  std::sort(records.begin(), records.end(),
            [](const TextEditState& a, const TextEditState& b) { return a.number < b.number; });
  return records;
}

}  // namespace HostTestDriver
