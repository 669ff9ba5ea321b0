// The bounds of one skin load. A skin is outside input, and a few bytes of
// it can ask for millions of elements through templates, REPEAT and nested
// collection items; so everything one load makes counts against one object,
// made by whoever loads the skin and shared by the parser of every pass and
// of every collection item, the model and UI factories and what they build:
//
// - text substitution writes (per value and in all), and the attribute text
//   that replays (templates, REPEAT, collection items) copy;
// - the elements handed to handlers (widgets, layout cells, model objects);
// - the items all collections hold at once;
// - the changes of a count that its own change caused (write-backs: a loop
//   of its items, links or connections) and the items they rebuild, in one
//   span of dispatches;
// - decoded pictures and the pictures widgets keep from paint to paint;
// - the elements and REPEAT iterations replays make;
// - 3-D views (each holds a rendering context), native windows (light-widget
//   hosts, native widgets, 3-D views, tooltips: the process's quota of
//   windows is shared with the host and every other plug-in) and
//   enumeration labels.
//
// Replays are also bounded per parse run, since they cost the run's time.
// A collection item records what its build charged and gives it back when
// it goes, so that a skin whose items come and go never wears its bounds
// out. Passing the text, element or replay bound stops the parse and
// exhausts the bounds: a skin being loaded is refused, and collection items
// built later are left empty until items that go give back enough that the
// bound that was passed has room again; the exhaustion is said once per
// skin, however often items pass the bound again. The other refusals leave
// the skin loading: what they refuse draws nothing or is trimmed, and each
// is said once per skin, as a warning. Every refusal is worded by
// DescribeRefusal; lines said while the skin loads go to its log, and the
// first said once it shows goes where the skin window reports run-time
// errors. GUI thread (or the one thread that parses) only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>

#include "core/system/MessageLog.h"
#include "graphics/images/PictureBudget.h"
#include "skin/attributes/VariableSubstitution.h"

namespace Pollux {
namespace AppEngine {

// What one skin load may make; tests lower these.
struct SSkinLimits {
  // Bytes one attribute value may hold once substituted into.
  size_t substitutedValueBytes = CSubstitutionBudget::kDefaultValueBytes;
  // Bytes substitution writes in all.
  size_t substitutedTextBytes = CSubstitutionBudget::kDefaultTotalBytes;
  // Bytes of attribute values that replays copy into the elements they
  // replay (before substitution).
  uint64_t replayedTextBytes = uint64_t{64} << 20;
  // Elements and REPEAT iterations one parse run replays.
  long long replaysPerRun = 100000;
  // Elements and REPEAT iterations the whole skin replays.
  long long replays = 4000000;
  // Elements handed to a handler.
  long long elements = 1000000;
  // Items the collections hold at one time.
  int collectionItems = 1 << 16;
  // Changes of one count that its own change caused (written back by its
  // items, their links, formulas or connections, or what follows them) in
  // one span of dispatches (core/threads/DispatchScope.h).
  int countWriteBacks = 8;
  // Items the collections build or remove in one span of dispatches by
  // such write-backs, besides one for each item the skin holds when the
  // span's first is charged.
  int rebuiltItems = 1024;
  // Bytes of decoded and kept pictures.
  uint64_t pictureBytes = Graphics::CPictureBudget::kDefaultLimit;
  // 3-D views.
  int views3D = 16;
  // Native windows: light-widget hosts, native widgets, 3-D views and
  // tooltips. A process holds 10,000 USER handles on Windows, shared by the
  // host's own windows, menus, cursors and icons and by every plug-in; a
  // large skin of native widgets uses a few hundred, and eight editors open
  // at once stay under half of the quota.
  int nativeWindows = 512;
  // Labels of enumeration lists.
  long long enumerationLabels = 1 << 16;
};

enum class ESkinBound {
  kSubstitutedValue,
  kSubstitutedText,
  kReplayedText,
  kReplays,
  kSkinReplays,
  kElements,
  kCollectionItems,
  kCountWriteBacks,
  kRebuiltItems,
  kPictures,
  kViews3D,
  kNativeWindows,
  kEnumerationLabels
};

// What a collection item's build charged against the bounds that are given
// back when it goes.
struct SSkinCharges {
  size_t substitutedText = 0;
  uint64_t replayedText = 0;
  long long replays = 0;
  long long elements = 0;
  int views3D = 0;
  int nativeWindows = 0;
  long long enumerationLabels = 0;
};

class CSkinBounds {
 public:
  // Where a line said once the skin shows goes: the skin window shows it
  // as it shows run-time skin errors.
  using ShownReport = std::function<void(int type, const std::string& line)>;

  // log (not owned, may be null) is the skin's: it receives the lines said
  // while the skin loads, and after it those the shown report does not take.
  explicit CSkinBounds(const SSkinLimits& limits = SSkinLimits(), Core::IMessageLog* log = nullptr);
  CSkinBounds(const CSkinBounds&) = delete;
  CSkinBounds& operator=(const CSkinBounds&) = delete;
  ~CSkinBounds();

  const SSkinLimits& GetLimits() const { return m_limits; }

  // "<subject>: <what> is refused, past the skin's bound of <limit>[;
  // <consequence>]." (consequence may be null).
  std::string DescribeRefusal(ESkinBound bound, const char* subject, const char* what,
                              const char* consequence = nullptr) const;
  // The limit as the lines give it: "16 MiB of substituted text", "16 3-D
  // views", ...
  std::string DescribeLimit(ESkinBound bound) const;

  // Text. The substitution budget every parser of the skin substitutes
  // within.
  CSubstitutionBudget& GetSubstitution() { return m_substitution; }
  // Counts bytes of attribute text a replay copies; false when they would
  // pass the bound (nothing counted).
  bool ChargeReplayedText(uint64_t bytes);
  uint64_t GetReplayedText() const { return m_replayedText; }

  // Elements and REPEAT iterations replayed: counts one; false past the
  // bound.
  bool ChargeReplay();
  long long GetReplays() const { return m_replays; }

  // Elements handed to handlers: counts one; false past the bound.
  bool ChargeElement();
  long long GetElements() const { return m_elements; }

  // Brings the items a collection holds from held to wanted; false, with
  // the refusal said (once per skin) against the collection's id and
  // nothing changed, when the items would pass the bound.
  bool ChangeCollectionItems(const char* collectionId, int held, int wanted);
  int GetCollectionItems() const { return m_collectionItems; }
  // Counts a change of a collection's count that its own change caused (a
  // write-back), the writeBack-th of that count in the current span (the
  // collection counts them), which brings its items from held to wanted;
  // false past the bound of write-backs or of rebuilt items, with the
  // refusal said once per skin, whichever bound ends it: the count did not
  // settle and keeps held. Rebuilt items start afresh in each span; outside
  // every dispatch they are not counted.
  bool ChargeWriteBack(const char* collectionId, int writeBack, int held, int wanted);

  // Decoded and kept pictures (shared with the objects that keep them).
  Graphics::CPictureBudget& GetPictures() { return *m_pictures; }
  const std::shared_ptr<Graphics::CPictureBudget>& GetPictureBudget() const { return m_pictures; }

  // Counts one 3-D view; false past the bound.
  bool ChargeView3D();
  int GetViews3D() const { return m_views3D; }

  // Counts one native window; false past the bound.
  bool ChargeNativeWindow();
  int GetNativeWindows() const { return m_nativeWindows; }

  // Counts up to count labels of an enumeration list; the labels counted
  // (fewer than count past the bound).
  long long ChargeEnumerationLabels(long long count);
  long long GetEnumerationLabels() const { return m_labels; }

  // Whether the bound would count one more (an element, a replay, a
  // window, a byte, ...) now. The bounds of one parse run, one value or
  // one count (kReplays, kSubstitutedValue, kCountWriteBacks) always have
  // room: the next run, value or count starts afresh.
  bool HasRoom(ESkinBound bound) const;

  // Says a line about the skin: into its log while it loads; once it
  // shows (a shown report is set), the first line of the skin goes to the
  // report as well.
  void Say(int type, const std::string& line);
  // Says the refusal of something the skin goes on without, as a warning:
  // only the first for each bound, since refusals recur (a view or a list
  // in every collection item), or with a key (a picture's file), the first
  // for each key.
  void SayRefusal(ESkinBound bound, const std::string& line);
  void SayRefusal(const std::string& key, const std::string& line);
  // Says that the system refused the window of an element (its creation
  // failed: the process holds its quota of windows), as a warning once per
  // skin: "<subject>: the system refused the window; it draws nothing."
  void SayWindowNotMade(const char* subject);
  // True the first time it is asked for a bound.
  bool TakeFirstRefusal(ESkinBound bound);
  // From now on (the skin shows) the first line said goes to report too;
  // an empty report: the log only, as while the skin loads.
  void SetShownReport(ShownReport report);

  // Whether the text, element or replay bound was passed: nothing more is
  // parsed within these bounds until charges given back leave that bound
  // room again. The bound and the line said then (the first ones).
  bool IsExhausted() const { return m_exhausted; }
  void SetExhausted(ESkinBound bound, const std::string& line);
  ESkinBound GetExhaustedBound() const { return m_exhaustedBound; }
  const std::string& GetExhaustedLine() const { return m_exhaustedLine; }
  // True once per skin, at the first exhaustion by a parser whose log is
  // its own (a collection item's): that item says so in its skin's log.
  // Items that pass the bounds again after a lift say nothing, so that a
  // collection whose count comes and goes does not fill the log.
  bool TakeExhaustionReport();

  // What is charged while a recording lives is also added to charges (the
  // innermost recording only, so that nested items give back their own).
  class CRecording {
   public:
    CRecording(CSkinBounds& bounds, SSkinCharges& charges);
    ~CRecording();
    CRecording(const CRecording&) = delete;
    CRecording& operator=(const CRecording&) = delete;

   private:
    CSkinBounds& m_bounds;
    SSkinCharges* m_previous;
  };
  // Gives back what a recording added up. Parse work given back (text,
  // replays, elements) lifts an exhaustion once the bound that was passed
  // has room again (HasRoom: a bound of one run or one value always has).
  void GiveBack(const SSkinCharges& charges);

 private:
  // Hands the picture budget's one line on to Say.
  class CPictureReport : public Core::IMessageLog {
   public:
    explicit CPictureReport(CSkinBounds& bounds) : m_bounds(bounds) {}
    void AddMessage(int type, const char* text, unsigned int) override {
      m_bounds.Say(type, text != nullptr ? text : "");
    }

   private:
    CSkinBounds& m_bounds;
  };

  SSkinLimits m_limits;
  Core::IMessageLog* m_log;
  CPictureReport m_pictureReport{*this};
  CSubstitutionBudget m_substitution;
  std::shared_ptr<Graphics::CPictureBudget> m_pictures;
  uint64_t m_replayedText = 0;
  long long m_replays = 0;
  long long m_elements = 0;
  int m_collectionItems = 0;
  // The span rebuilt items are counted in, and how many more it allows.
  uint64_t m_rebuildSpan = 0;
  long long m_rebuildsLeft = 0;
  int m_views3D = 0;
  int m_nativeWindows = 0;
  long long m_labels = 0;
  unsigned m_refusalsSaid = 0;  // a bit per bound
  bool m_windowNotMadeSaid = false;
  std::set<std::string> m_keysSaid;
  bool m_exhausted = false;
  ESkinBound m_exhaustedBound = ESkinBound::kElements;
  bool m_exhaustionReported = false;
  std::string m_exhaustedLine;
  ShownReport m_shownReport;
  bool m_shownReportMade = false;
  SSkinCharges* m_recording = nullptr;
};

// What a collection item's build charged, given back when the item goes.
class CHeldSkinCharges {
 public:
  CHeldSkinCharges() = default;
  ~CHeldSkinCharges() { GiveBack(); }
  CHeldSkinCharges(const CHeldSkinCharges&) = delete;
  CHeldSkinCharges& operator=(const CHeldSkinCharges&) = delete;

  // Gives back what was held, then holds nothing charged against bounds:
  // the charges to record into (CSkinBounds::CRecording).
  SSkinCharges& Hold(std::shared_ptr<CSkinBounds> bounds) {
    GiveBack();
    m_bounds = std::move(bounds);
    return m_charges;
  }
  void GiveBack() {
    if (m_bounds) m_bounds->GiveBack(m_charges);
    m_bounds.reset();
    m_charges = SSkinCharges();
  }

 private:
  std::shared_ptr<CSkinBounds> m_bounds;
  SSkinCharges m_charges;
};

}  // namespace AppEngine
}  // namespace Pollux
