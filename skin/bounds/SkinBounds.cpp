/*
 * Counts what one skin uses against its limits and words the messages for what is refused. The
 * simple charges, such as ChargeElement, either count the use and return true or change nothing
 * and return false. While a CRecording lives, charges are also added to its SSkinCharges, and
 * GiveBack later subtracts such a record from the totals. SetExhausted holds the first bound
 * passed until GiveBack finds room under it again. Messages go through Say, behind checks that let
 * a repeated refusal through only once.
 */
#include "skin/bounds/SkinBounds.h"

#include "core/system/FileSystem.h"
#include "core/threads/DispatchScope.h"

namespace Pollux {
namespace AppEngine {

CSkinBounds::CSkinBounds(const SSkinLimits& limits, Core::IMessageLog* log)
    : m_limits(limits), m_log(log), m_pictures(std::make_shared<Graphics::CPictureBudget>(limits.pictureBytes)) {
  m_substitution.SetBounds(limits.substitutedValueBytes, limits.substitutedTextBytes);
  // The picture budget reports refusals by itself, so it gets the finished sentence now.
  // DescribeRefusal reads m_limits, which is already set at this point.
  m_pictures->SetKeptRefusalReport(
      &m_pictureReport, Core::IMessageLog::kWarning,
      DescribeRefusal(ESkinBound::kPictures, "Widgets", "a picture kept from paint to paint",
                      "from now on a widget keeps only the part a paint shows"));
}

CSkinBounds::~CSkinBounds() {
  // The picture budget may outlive the bounds in the objects that keep
  // pictures; the log may not.
  m_pictures->SetKeptRefusalReport(nullptr, Core::IMessageLog::kWarning, std::string());
}

// Gives the limit with its unit, worded to follow "bound of" in DescribeRefusal. There is no
// default case, so a compiler can warn when a new bound has no text here.
std::string CSkinBounds::DescribeLimit(ESkinBound bound) const {
  const auto count = [](long long value, const char* noun) { return std::to_string(value) + " " + noun; };
  switch (bound) {
    case ESkinBound::kSubstitutedValue:
      return CoreUtilities::DescribeByteCount(m_limits.substitutedValueBytes) + " in one substituted value";
    case ESkinBound::kSubstitutedText:
      return CoreUtilities::DescribeByteCount(m_limits.substitutedTextBytes) + " of substituted text";
    case ESkinBound::kReplayedText:
      return CoreUtilities::DescribeByteCount(m_limits.replayedTextBytes) + " of replayed text";
    case ESkinBound::kReplays:
      return count(m_limits.replaysPerRun, "replayed elements in one parse");
    case ESkinBound::kSkinReplays:
      return count(m_limits.replays, "replayed elements");
    case ESkinBound::kElements:
      return count(m_limits.elements, "elements");
    case ESkinBound::kCollectionItems:
      return count(m_limits.collectionItems, "collection items");
    case ESkinBound::kCountWriteBacks:
      return count(m_limits.countWriteBacks, "write-backs of a count by its own change in one dispatch");
    case ESkinBound::kRebuiltItems:
      return count(m_limits.rebuiltItems, "collection items rebuilt in one dispatch");
    case ESkinBound::kPictures:
      return CoreUtilities::DescribeByteCount(m_limits.pictureBytes) + " of pictures";
    case ESkinBound::kViews3D:
      return count(m_limits.views3D, "3-D views");
    case ESkinBound::kNativeWindows:
      return count(m_limits.nativeWindows, "native windows");
    case ESkinBound::kEnumerationLabels:
      return count(m_limits.enumerationLabels, "enumeration labels");
  }
  return std::string();
}

// Builds one sentence, for example "Grid: a count of 500 is refused, past the skin's bound of 400
// collection items; the collection keeps 20 items." Null parts read as empty, and an empty
// consequence drops its half.
std::string CSkinBounds::DescribeRefusal(ESkinBound bound, const char* subject, const char* what,
                                         const char* consequence) const {
  std::string line = std::string(subject != nullptr ? subject : "") + ": " + (what != nullptr ? what : "") +
                     " is refused, past the skin's bound of " + DescribeLimit(bound);
  if (consequence != nullptr && *consequence != '\0') line += std::string("; ") + consequence;
  return line + ".";
}

bool CSkinBounds::ChargeReplayedText(uint64_t bytes) {
  // The size is compared first so that the subtraction cannot wrap below zero. With a limit of 100
  // and 70 used, 40 more is refused because 70 is above 60.
  if (bytes > m_limits.replayedTextBytes || m_replayedText > m_limits.replayedTextBytes - bytes) return false;
  m_replayedText += bytes;
  if (m_recording != nullptr) m_recording->replayedText += bytes;
  return true;
}

bool CSkinBounds::ChargeReplay() {
  if (m_replays >= m_limits.replays) return false;
  ++m_replays;
  if (m_recording != nullptr) ++m_recording->replays;
  return true;
}

bool CSkinBounds::ChargeElement() {
  if (m_elements >= m_limits.elements) return false;
  ++m_elements;
  if (m_recording != nullptr) ++m_recording->elements;
  return true;
}

// Moves the skin's item total from what one collection holds to what it wants. Items are not part
// of a recording: a collection returns them by calling this with a smaller count.
bool CSkinBounds::ChangeCollectionItems(const char* collectionId, int held, int wanted) {
  const long long total = static_cast<long long>(m_collectionItems) - held + wanted;
  // Only growth can be refused, so a collection may shrink even while the total is past the limit.
  // With a limit of 100 and 90 in use, going from 10 to 25 would make 105 and is refused.
  if (wanted > held && total > m_limits.collectionItems) {
    const std::string what = "a count of " + std::to_string(wanted);
    const std::string keeps = "the collection keeps " + std::to_string(held) + " items";
    SayRefusal(ESkinBound::kCollectionItems,
               DescribeRefusal(ESkinBound::kCollectionItems, collectionId, what.c_str(), keeps.c_str()));
    return false;
  }
  m_collectionItems = static_cast<int>(total);
  return true;
}

// Ends counts that keep changing themselves, by two bounds: the number of this write-back, and the
// items that all write-backs in one dispatch span add or remove together. It does not change the
// item total, which is ChangeCollectionItems' task.
bool CSkinBounds::ChargeWriteBack(const char* collectionId, int writeBack, int held, int wanted) {
  ESkinBound passed = ESkinBound::kCountWriteBacks;
  if (writeBack <= m_limits.countWriteBacks) {
    const uint64_t span = Core::CDispatchScope::Span();
    // A span of 0 has no rebuild allowance to draw on, so only the number of write-backs limits
    // it.
    if (span == 0) return true;
    if (span != m_rebuildSpan) {
      // A skin that holds many items may rebuild each of them once more.
      m_rebuildSpan = span;
      // A new span starts a fresh allowance: a limit of 1000 with 200 items held gives 1200, and a
      // change from 50 to 80 then leaves 1170.
      m_rebuildsLeft = static_cast<long long>(m_limits.rebuiltItems) + m_collectionItems;
    }
    // The cost is the difference in either direction, so growing and shrinking by turns uses up
    // the allowance too.
    const long long items =
        wanted > held ? static_cast<long long>(wanted) - held : static_cast<long long>(held) - wanted;
    if (items <= m_rebuildsLeft) {
      m_rebuildsLeft -= items;
      return true;
    }
    // Emptied so that the rest of the span is refused as well. With 5 left and 8 asked for, a
    // later change of 3 would otherwise pass and the count could go on moving.
    m_rebuildsLeft = 0;
    passed = ESkinBound::kRebuiltItems;
  }
  // One line per skin for the counts that do not settle, whichever bound
  // ends them.
  if (TakeFirstRefusal(ESkinBound::kRebuiltItems)) {
    const std::string what = "a count of " + std::to_string(wanted);
    const std::string keeps = "the count did not settle and keeps " + std::to_string(held);
    // The line names the bound that was really passed, though both share the one mark of
    // kRebuiltItems.
    Say(Core::IMessageLog::kWarning, DescribeRefusal(passed, collectionId, what.c_str(), keeps.c_str()));
  }
  return false;
}

bool CSkinBounds::ChargeView3D() {
  if (m_views3D >= m_limits.views3D) return false;
  ++m_views3D;
  if (m_recording != nullptr) ++m_recording->views3D;
  return true;
}

bool CSkinBounds::ChargeNativeWindow() {
  if (m_nativeWindows >= m_limits.nativeWindows) return false;
  ++m_nativeWindows;
  if (m_recording != nullptr) ++m_recording->nativeWindows;
  return true;
}

// Grants as many labels as still fit instead of all or nothing, and returns that number: with a
// limit of 100 and 90 used, a request for 25 gets 10. A negative request gets 0.
long long CSkinBounds::ChargeEnumerationLabels(long long count) {
  const long long left = m_limits.enumerationLabels > m_labels ? m_limits.enumerationLabels - m_labels : 0;
  const long long taken = count < 0 ? 0 : count < left ? count : left;
  m_labels += taken;
  if (m_recording != nullptr) m_recording->enumerationLabels += taken;
  return taken;
}

// Tells whether at least one more unit would fit. GiveBack relies on it to decide when exhaustion
// may end.
bool CSkinBounds::HasRoom(ESkinBound bound) const {
  switch (bound) {
    case ESkinBound::kSubstitutedValue:
    case ESkinBound::kReplays:
      // These bounds apply to a single value or a single parse, so there is no total for the skin
      // that could be full.
      return true;
    case ESkinBound::kSubstitutedText:
      return m_substitution.GetWritten() < m_limits.substitutedTextBytes;
    case ESkinBound::kReplayedText:
      return m_replayedText < m_limits.replayedTextBytes;
    case ESkinBound::kSkinReplays:
      return m_replays < m_limits.replays;
    case ESkinBound::kElements:
      return m_elements < m_limits.elements;
    case ESkinBound::kCollectionItems:
      return m_collectionItems < m_limits.collectionItems;
    case ESkinBound::kCountWriteBacks:
      return true;
    case ESkinBound::kRebuiltItems:
      // Another span than the one last charged has its allowance still to come, so it counts as
      // having room.
      return m_rebuildSpan != Core::CDispatchScope::Span() || m_rebuildsLeft > 0;
    case ESkinBound::kPictures:
      return m_pictures->GetUsed() < m_pictures->GetLimit();
    case ESkinBound::kViews3D:
      return m_views3D < m_limits.views3D;
    case ESkinBound::kNativeWindows:
      return m_nativeWindows < m_limits.nativeWindows;
    case ESkinBound::kEnumerationLabels:
      return m_labels < m_limits.enumerationLabels;
  }
  return false;
}

void CSkinBounds::SetExhausted(ESkinBound bound, const std::string& line) {
  // Later bounds do not replace the first one, since GiveBack tests the room of the bound that
  // caused the stop.
  if (m_exhausted) return;
  m_exhausted = true;
  m_exhaustedBound = bound;
  m_exhaustedLine = line;
}

void CSkinBounds::Say(int type, const std::string& line) {
  if (m_shownReport && !m_shownReportMade) {
    // Marked before the call, so a report that itself leads to another message is not entered a
    // second time.
    m_shownReportMade = true;
    m_shownReport(type, line);
  }
  if (m_log != nullptr) m_log->AddMessage(type, line.c_str(), 0);
}

void CSkinBounds::SayRefusal(ESkinBound bound, const std::string& line) {
  // The mark is taken even when there is no log, so a refusal counts as said from its first time
  // on.
  if (TakeFirstRefusal(bound)) Say(Core::IMessageLog::kWarning, line);
}

void CSkinBounds::SayRefusal(const std::string& key, const std::string& line) {
  // The insertion succeeds only for a key not seen before, which makes this one line per key.
  if (m_keysSaid.insert(key).second) Say(Core::IMessageLog::kWarning, line);
}

void CSkinBounds::SayWindowNotMade(const char* subject) {
  if (m_windowNotMadeSaid) return;
  m_windowNotMadeSaid = true;
  Say(Core::IMessageLog::kWarning,
      std::string(subject != nullptr ? subject : "") + ": the system refused the window; it draws nothing.");
}

// Only messages said from now on reach the report. Setting another one does not clear
// m_shownReportMade, so after a report was made the new one stays silent.
void CSkinBounds::SetShownReport(ShownReport report) { m_shownReport = std::move(report); }

bool CSkinBounds::TakeFirstRefusal(ESkinBound bound) {
  // One bit for each bound, so the enumeration must not outgrow the bits of an unsigned.
  const unsigned bit = 1u << static_cast<unsigned>(bound);
  if ((m_refusalsSaid & bit) != 0) return false;
  m_refusalsSaid |= bit;
  return true;
}

bool CSkinBounds::TakeExhaustionReport() {
  // Once per skin: never again after a lift.
  if (!m_exhausted || m_exhaustionReported) return false;
  m_exhaustionReported = true;
  return true;
}

// Sends charges to this record until destroyed, and remembers the one before. Recordings nest:
// only the innermost is charged, so they must end in reverse order, and charges must outlive its
// recording.
CSkinBounds::CRecording::CRecording(CSkinBounds& bounds, SSkinCharges& charges)
    : m_bounds(bounds), m_previous(bounds.m_recording) {
  bounds.m_recording = &charges;
  // Substituted text is counted inside the substitution budget, which never looks at m_recording
  // and so needs its own pointer to the record.
  bounds.m_substitution.SetTally(&charges.substitutedText);
}

CSkinBounds::CRecording::~CRecording() {
  m_bounds.m_recording = m_previous;
  // The tally follows the record that is current again, or stops when there is none; it must not
  // keep pointing at the ended one.
  m_bounds.m_substitution.SetTally(m_previous != nullptr ? &m_previous->substitutedText : nullptr);
}

namespace {

// Takes back what was counted, never below nothing.
template <class T>
void TakeBack(T& count, T given) {
  // Capped because the counts may be unsigned: taking 8 from 5 leaves 0 and does not wrap around.
  count -= given < count ? given : count;
}

}  // namespace

// Returns the charges of something the skin no longer holds and may end the exhausted state. The
// totals are lowered first because HasRoom reads them.
void CSkinBounds::GiveBack(const SSkinCharges& charges) {
  m_substitution.GiveBack(charges.substitutedText);
  TakeBack(m_replayedText, charges.replayedText);
  TakeBack(m_replays, charges.replays);
  TakeBack(m_elements, charges.elements);
  TakeBack(m_views3D, charges.views3D);
  TakeBack(m_nativeWindows, charges.nativeWindows);
  TakeBack(m_labels, charges.enumerationLabels);
  // Lifted only once the passed bound has room: the next item would
  // otherwise pass it again at once.
  if (!m_exhausted || !HasRoom(m_exhaustedBound)) return;
  // Views, windows and labels alone do not restart the work; some text, replay or element must
  // have been given back.
  const bool gaveWork = charges.substitutedText != 0 || charges.replayedText != 0 || charges.replays != 0 ||
                        charges.elements != 0;
  if (!gaveWork) return;
  m_exhausted = false;
  m_exhaustedLine.clear();
  // The substitution budget keeps its own exhausted mark and would go on refusing if only
  // m_exhausted were cleared.
  m_substitution.Lift();
}

}  // namespace AppEngine
}  // namespace Pollux
