// Objects of collection items bound from outside their item while the items
// come and go. The input is a small program: a skin of a few collections
// whose items hold a parameter, a string, an action and a widget with an
// id, binders of every kind naming those objects by their indexed ids from
// the root, from another item, from a nested item or through a FOREACH's
// aliases, and a count mover that works at load; then a short script that
// writes counts, runs the clock, paints, clicks, runs actions, saves the
// state and loads the skin again. The skin is loaded into a skin window of
// 200 x 120 inside the host window, with the plug-in's objects bound as the
// editor binds them (fuzz/SkinHost.h); after the script everything is let
// go, the clock runs the animations out, the skin is checked and unloaded.
//
// AddressSanitizer does the work: a binder that kept an object of an item
// that went reads it freed at the next input, paint, tick or state save, or
// at the unload. After the script every tree of the skin must be whole
// (SkinChecks.h) and no parameter of the skin model may be left captured.
// A message box an action shows is answered by the script's keys, and the
// skin may be closed while it waits, as the editor closing or the host
// destroying its window does (fuzz/SkinHost.h), then loaded again; any
// other modal call is cancelled.
//
// The input: a first byte, whose low six bits say how many bytes after it
// make the skin, bit 6 puts every widget in a window of its own
// (light_mode='false') and bit 7 lays the root out in a column; those bytes;
// then the script. A missing byte reads 0, and zeros make the commonest
// scene: a knob at the root on "c[1].p", beside a collection c of two items,
// and a link at load that takes c's count to 1.
// The skin bytes, in order:
// - the shape: bit 0 puts c in the MODEL section; bit 1 gives each item of
//   c a nested collection "$item_id$.d" of items with a parameter
//   "$d_id$.q"; bit 2 adds a later sibling collection e, whose items have a
//   parameter and a string (bit 3: in the MODEL section); bit 4 adds a
//   FOREACH f following c (bit 5: c and e), whose items have the alias
//   "$c_item_id$"; bit 6 gives each item of c an edit box on c's count, so
//   that typing removes its own item; bit 7 puts f in the MODEL section.
// - the counts: c's count (bits 0-1, plus 2, modulo 4) and largest count
//   (bits 2-3, plus 2, at least the count), d's (bits 4-5) and e's (bits
//   6-7) counts, each plus 2 modulo 4.
// - the count mover, last in the MODEL section: its kind (bits 0-2: a
//   PARAM_LINK from "n", a FORMULA_PARAM of window.loaded linked to the
//   count, a PARAM_ANIMATED_LINK from "n" on the clock, none, a
//   PARAM_CONNECTION with "n", the same the other way round with the count
//   first and "n" holding nothing below its value, a PARAM_MULTI_LINK from
//   "n", a PARAM_CONNECTION with "n"), the count it moves (bits 3-4: c's,
//   "c[0].d", e's, "c[1].d") and the count it moves to (bits 5-6: 1, 0, 2,
//   3). A link that writes a nested count as it connects, into items whose
//   content writes c's count, removes the item of what it binds while it
//   connects. Bit 7 makes a loop: each item of the moved collection links a
//   formula of window.loaded to the count (a multi-link by bit 5), n holds
//   nothing the count can reach (5 to 8), and a connection the other way
//   round joins the mover, so that what the count's items write is written
//   back and each change builds items that write again. Bit 6 of a loop
//   writes the count through a published layout property of a widget of
//   the writers' own (picked by bits 0-2, which pick the mover's kind too),
//   which the formula and an animated link from x write, so that the
//   layout's walks at load and its passes whenever x glides notify what
//   removes the cells they walk; bit 5 then puts the writers in the items
//   of another collection: the nested items write c's count, e's items c's
//   or c's items e's, c's items their own nested count.
// - the number of binders (the byte modulo 8, plus 1), then three bytes for
//   each: its kind (EBinderKind, modulo 16; the high nibble picks a
//   variant), its place (EPlace, modulo 6; a place the skin lacks, or one a
//   widget cannot go in, falls back to the root) and the id it names (the
//   pool of CSkinWriter::Param and its neighbours: only objects there are
//   when the binder links, since a skin naming a missing one does not
//   load). Variants: links, multi-links, connections and animated links
//   at the root take "n" as their other end (bit 1), so that they write a
//   count as they connect; a connection swaps its ends (bit 0); a
//   multi-link has the id as a target too (bit 0) or as its only target
//   (bit 2); a history becomes an animator following k, c's count (bit
//   0); a formula follows k (bit 0, unless its id is a count).
// - a last byte: what each item of c holds that carries o, a value of the
//   root, into c's count (bits 0-2: none, a link, a multi-link, a
//   connection, a formula, an animated link, the items of f, the items of
//   c's nested collections; where the skin lacks the last two, c's items).
// The script is at most kMostSteps steps, each a byte (modulo kStepKinds)
// and its operands: write a collection's count (through its count
// parameter, captured as a control writes it, or the collection as a link
// or automation does; where o is carried, bit 5 writes o from outside
// instead, 1, 12, 100 or 3 times in the step, and unless anything else
// writes c's count, c's count must then end at the last value written), advance the virtual clock, paint, click or wheel a
// widget the byte picks among those that take the mouse, run an action of
// the model by id, right-click the skin (a message box these four show is
// answered with the button their last operand picks, which may also close
// the skin while the box waits: Answer), load the skin again (a nonzero
// operand flips bits of the shape first; twice at the most), write a
// parameter, type into what a click focused, save the state and give it
// back, let everything go. SKIN_BINDINGS_PRINT in the environment prints
// the skin, what its load reported and each step.

#include "core/threads/DispatchScope.h"
#include "fuzz/FuzzChecks.h"
#include "fuzz/SkinChecks.h"
#include "fuzz/SkinHost.h"
#include "skin/model/ObjectLookup.h"
#include "skin/model/SkinModelState.h"
#include "testdriver/IdleScript.h"
#include "testdriver/Input.h"
#include "testdriver/ModalScript.h"
#include "testdriver/User.h"

#include <windows.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

using FuzzSupport::CBytes;
using FuzzSupport::Check;

constexpr int kWidth = 200;
constexpr int kHeight = 120;
constexpr int kMostSteps = 24;

FuzzSupport::CSkinHost g_host;

bool Printing() {
  static const bool print = std::getenv("SKIN_BINDINGS_PRINT") != nullptr;
  return print;
}

// ------------------------------------------------------------------- skin

// The shape byte.
enum : uint8_t {
  kModelC = 1,
  kNested = 2,
  kSibling = 4,
  kModelE = 8,
  kForEach = 16,
  kForEachBoth = 32,
  kEditBox = 64,
  kModelF = 128,
};

// Where a binder goes: at the root before the collections (its model
// elements in the MODEL section), in each item of c, of e, of c's nested
// collections or of f, or at the root after the collections.
enum EPlace { kRootBefore, kInC, kInE, kInD, kInF, kRootAfter, kPlaces };

// The kinds of binders, by the low nibble of their byte.
enum EBinderKind {
  kParamWidget,        // a knob, a button, a pad or an edit box on a parameter
  kParamText,          // PARAM_TEXT
  kText,               // TEXT on a string
  kLink,               // PARAM_LINK from or to the id
  kMultiLink,          // PARAM_MULTI_LINK
  kConnection,         // PARAM_CONNECTION
  kAnimatedLink,       // PARAM_ANIMATED_LINK
  kHistory,            // CURVE_FROM_PARAM_OVER_TIME
  kFormula,            // a FORMULA_PARAM linked to the id
  kResultAction,       // a message box action writing its answer to the id
  kButtonAction,       // a message box action whose button runs an action
  kRightClick,         // the skin's right_click_action
  kPersistent,         // PERSISTENT_OBJECTS
  kForEachOfItem,      // a FOREACH following a collection named by id
  kStringLink,         // STRING_LINK or PARAM_TO_STRING_LINK
  kActionButton,       // INVISIBLE_ACTION_BUTTON on an action
  kBinderKinds
};

class CSkinWriter {
 public:
  // flip is xored into the shape byte (another skin of the same program).
  CSkinWriter(CBytes& bytes, uint8_t head, uint8_t flip) : m_bytes(bytes), m_head(head) {
    m_shape = static_cast<uint8_t>(m_bytes.Next() ^ flip);
    const uint8_t counts = m_bytes.Next();
    m_count = (2 + (counts & 3)) % 4;
    m_largest = std::max(m_count, 2 + (counts >> 2 & 3));
    m_nestedCount = (m_shape & kNested) ? (2 + (counts >> 4 & 3)) % 4 : 0;
    m_siblingCount = (m_shape & kSibling) ? (2 + (counts >> 6 & 3)) % 4 : 0;
    // A FOREACH following e needs it; an edit box, the widget section.
    if (!(m_shape & kSibling)) m_shape &= static_cast<uint8_t>(~kForEachBoth);
    if (m_shape & kModelC) m_shape &= static_cast<uint8_t>(~kEditBox);
    m_mover = m_bytes.Next();
  }

  std::string Write() {
    const int binders = 1 + m_bytes.Next() % 8;
    for (int i = 0; i < binders; ++i) Binder(i);
    Mover();
    Outside();

    std::string collections;
    std::string model = "<PARAM id='x' default='0.5'/><PARAM id='y' default='0.25'/><STRING id='t' default='t'/>"
                        "<ACTION type='DisplayMessageBox' id='box' button0='OK' button1='No'/>" +
                        m_model[kRootBefore];
    if (m_holder != 0) model += "<PARAM id='o' default='1' max='8'/>";
    // Every collection's count at the root is named, so that the script
    // can write it through its parameter.
    model += "<PARAM id='k' max='8'/><PARAM_LINK from='c.count' to='k'/>";
    if (m_shape & kSibling) model += "<PARAM_LINK from='e.count' to='k'/>";
    (m_shape & kModelC ? model : collections) += CollectionC();
    if (m_shape & kSibling) (m_shape & kModelE ? model : collections) += CollectionE();
    if (m_shape & kForEach) (m_shape & kModelF ? model : collections) += ForEachF();
    model += m_model[kRootAfter] + m_moverText;

    std::string text = "<SKIN";
    if (m_head & 0x40) text += " light_mode='false'";
    if (!m_rightClick.empty()) text += " right_click_action='" + m_rightClick + "'";
    text += ">";
    const char* layout = (m_head & 0x80) ? "COLUMN" : "ROW";
    text += std::string("<") + layout + ">" + m_widgets[kRootBefore] + collections + m_widgets[kRootAfter] + "</" +
            layout + ">";
    text += "<MODEL>" + model + "</MODEL></SKIN>";
    return text;
  }

  // Whether the items of c carry o into c's count, and whether they glide.
  bool CarriesOutside() const { return m_holder != 0; }
  bool OutsideGlides() const { return m_holder == 5; }
  // Whether nothing but o writes c's count while o is written: no loop, no
  // binder naming c's count or what follows it (k), no connection of the
  // mover holding it. c's count then ends at o's last value, within its
  // bounds.
  bool CountFollowsOutsideAlone() const { return m_countQuiet; }
  std::string OutsideHolder() const { return m_holderPlace == kInF ? "f" : m_holderPlace == kInD ? "c[0].d" : "c"; }
  int LargestCount() const { return m_largest; }

 private:
  // What the binders at a place may name: an object is bound when the
  // binder links, and a skin that names a missing one does not load. The
  // collections' items are made in the order of their counts (the widget
  // section's first), each item's content linking as it is made; the
  // FOREACH's items come after those of c; the root links last.
  struct CReach {
    int c;       // items of c (from the first)
    int d;       // items of each one's nested collection
    int e;       // items of e
    bool items;  // inside an item: a FOREACH there may follow a nested collection
  };

  bool CBeforeE() const { return !(m_shape & kModelC) || (m_shape & kModelE); }

  CReach Reach(EPlace place) const {
    const int d = m_nestedCount;
    const int e = m_siblingCount;
    switch (place) {
      case kInC:
        // Only the first item of c is there when any item links, with its
        // nested items.
        return CReach{std::min(m_count, 1), d, CBeforeE() ? 0 : e, true};
      case kInD:
        return CReach{std::min(m_count, 1), std::min(d, 1), CBeforeE() ? 0 : e, true};
      case kInE:
        return CReach{CBeforeE() ? m_count : 0, d, std::min(e, 1), true};
      case kInF:
        return CReach{m_count, d, CBeforeE() ? 0 : e, true};
      default:
        return CReach{m_count, d, e, false};
    }
  }

  // Widgets go in the widget section only: an item of a collection of the
  // model section has none.
  bool WidgetsIn(EPlace place) const {
    switch (place) {
      case kInC:
      case kInD:
        return !(m_shape & kModelC);
      case kInE:
        return !(m_shape & kModelE);
      case kInF:
        return !(m_shape & kModelF);
      default:
        return true;
    }
  }

  // The place of the byte; a place the skin lacks falls back to the root.
  EPlace PlaceOf(uint8_t byte) const {
    const auto place = static_cast<EPlace>(byte % kPlaces);
    switch (place) {
      case kInD:
        return (m_shape & kNested) ? kInD : kInC;
      case kInE:
        return (m_shape & kSibling) ? kInE : kRootBefore;
      case kInF:
        return (m_shape & kForEach) ? kInF : kRootAfter;
      default:
        return place;
    }
  }

  // An index among count items, picked by two bits: a zero picks the
  // second item when there is one; -1 when there are none.
  static int Index(int bits, int count) { return count > 0 ? (1 + bits) % count : -1; }
  static std::string Item(const char* collection, int index, const char* name) {
    return std::string(collection) + "[" + std::to_string(index) + "]." + name;
  }

  // The object ("p", "s" or "a") of the item where the binder is: in a
  // nested item, its own parameter and its outer item's others; in f's, c's
  // item's through the alias. Null at the root.
  static std::string Own(EPlace place, const char* name) {
    switch (place) {
      case kInC:
      case kInE:
        return std::string("$item_id$.") + name;
      case kInD:
        return name[0] == 'p' ? std::string("$d_id$.q") : std::string("$item_id$.") + name;
      case kInF:
        return std::string("$c_item_id$.") + name;
      default:
        return std::string();
    }
  }

  // Ids of the pool, each of an object there is when the binder links;
  // one the place cannot reach falls back to one of the root. The byte:
  // bits 0-2 the object, bits 3-4 the item, bit 5 the nested item; bits 6-7
  // are the binder's.
  std::string Param(EPlace place, uint8_t id) const {
    const CReach reach = Reach(place);
    const int i = Index(id >> 3 & 3, reach.c);
    const int j = Index(id >> 5 & 1, reach.d);
    std::string found;
    switch (id & 7) {
      case 0:
        if (i >= 0) found = Item("c", i, "p");
        break;
      case 1:
        if (i >= 0 && j >= 0) found = Item("c", i, "d") + "[" + std::to_string(j) + "].q";
        break;
      case 2:
        if (i >= 0 && !(m_shape & kModelC)) found = Item("c", i, "w.flex");
        break;
      case 3:
        if (i >= 0 && (m_shape & kNested)) found = Item("c", i, "d.count");
        break;
      case 4:
        found = Own(place, "p");
        if (found.empty() && i >= 0) found = Item("c", i, "p");
        break;
      case 5: {
        const int k = Index(id >> 3 & 3, reach.e);
        if (k >= 0) found = Item("e", k, "p");
        break;
      }
      case 6:
        return "x";
      default:
        return "c.count";
    }
    return found.empty() ? "x" : found;
  }
  std::string String(EPlace place, uint8_t id) const {
    const CReach reach = Reach(place);
    const int i = Index(id >> 3 & 3, reach.c);
    std::string found;
    switch (id & 3) {
      case 0:
        if (i >= 0) found = Item("c", i, "s");
        break;
      case 1:
        found = Own(place, "s");
        if (found.empty() && i >= 0) found = Item("c", i, "s");
        break;
      case 2:
        return "t";
      default: {
        const int k = Index(id >> 3 & 3, reach.e);
        if (k >= 0) found = Item("e", k, "s");
        break;
      }
    }
    return found.empty() ? "t" : found;
  }
  std::string Action(EPlace place, uint8_t id) const {
    const int i = Index(id >> 3 & 3, Reach(place).c);
    std::string found;
    switch (id & 3) {
      case 1:
        // e's items have no action.
        if (place != kInE) found = Own(place, "a");
        if (found.empty() && i >= 0) found = Item("c", i, "a");
        break;
      case 2:
        return "box";
      default:
        if (i >= 0) found = Item("c", i, "a");
        break;
    }
    return found.empty() ? "box" : found;
  }
  // The sources of a FOREACH: a nested collection of an item, c, e, or a
  // nested one and e. A source must have all its items made when the
  // FOREACH links (so not the collection the FOREACH is in), and a nested
  // one is there only for a FOREACH in an item (at the root, a FOREACH
  // finds its sources before any item is made): c otherwise, or nothing.
  std::string Sources(EPlace place, uint8_t id) const {
    const CReach reach = Reach(place);
    const int i = Index(id >> 3 & 3, reach.c);
    const std::string nested =
        reach.items && place != kInD && i >= 0 && (m_shape & kNested) ? Item("c", i, "d") : std::string();
    const bool c = place != kInC && place != kInD && reach.c == m_count;
    const bool e = (m_shape & kSibling) && place != kInE && reach.e == m_siblingCount;
    std::string sources;
    switch (id & 3) {
      case 0:
        sources = nested;
        break;
      case 2:
        if (e) sources = "e";
        break;
      case 3:
        if (!nested.empty() && e) sources = nested + ";e";
        break;
      default:
        break;
    }
    if (sources.empty() && c) sources = "c";
    if (sources.empty()) sources = nested;
    return sources;
  }
  // The other end of a link: a root parameter, or another item's.
  std::string Other(EPlace place, uint8_t id) const {
    const int i = Index((id >> 3 & 3) + 1, Reach(place).c);
    if (!(id & 0x40) || i < 0) return "x";
    return Item("c", i, "p");
  }
  // The other end of a link, a multi-link or a connection, which bit 1 of
  // its variant makes "n" at the root: the mover's parameter, whose value
  // (0 to 3) the link writes into a count as it connects. "n" comes last in
  // the MODEL section, so that only the root reaches it when it links.
  std::string Feed(EPlace place, uint8_t id, int variant) const {
    if ((variant & 2) && (place == kRootBefore || place == kRootAfter)) return "n";
    return Other(place, id);
  }
  static bool IsCount(const std::string& id) { return id.size() > 6 && id.compare(id.size() - 6, 6, ".count") == 0; }

  // The prefix of an id a binder declares where it is.
  static std::string Prefix(EPlace place) {
    if (place == kInD) return "$d_id$.";
    return place == kRootBefore || place == kRootAfter ? "" : "$item_id$.";
  }

  static bool MakesWidget(int kind) {
    switch (kind) {
      case kParamWidget:
      case kParamText:
      case kText:
      case kResultAction:
      case kButtonAction:
      case kActionButton:
        return true;
      default:
        return false;
    }
  }

  void Binder(int index) {
    const uint8_t byte = m_bytes.Next();
    const int kind = byte % kBinderKinds;
    const int variant = byte >> 4;
    EPlace place = PlaceOf(m_bytes.Next());
    // A widget cannot go into an item of the model section: the binder
    // goes to the root.
    if (MakesWidget(kind) && !WidgetsIn(place)) place = kRootBefore;
    const uint8_t id = m_bytes.Next();
    const std::string n = std::to_string(index);
    const std::string own = Prefix(place);
    std::string widget;
    std::string model;
    switch (kind) {
      case kParamWidget: {
        const std::string param = Param(place, id);
        switch (variant % 4) {
          case 0:
            widget = "<IMAGE_PARAM_KNOB param_id='" + param + "' image='strip.png' images_count='8'/>";
            break;
          case 1:
            widget = "<INVISIBLE_PARAM_BUTTON param_id='" + param + "' width='12' height='12'/>";
            break;
          case 2:
            widget = "<XY_PARAM_PAD x_param_id='" + param + "' y_param_id='" + Other(place, id) +
                     "' width='16' height='16'/>";
            break;
          default:
            widget = "<PARAM_TEXT_EDIT_BOX param_id='" + param + "' width='24' height='14'/>";
            break;
        }
        break;
      }
      case kParamText:
        widget = "<PARAM_TEXT param_id='" + Param(place, id) + "' width='20' height='10'/>";
        break;
      case kText:
        widget = "<TEXT string_id='" + String(place, id) + "' width='20' height='10'/>";
        break;
      case kLink:
        model = Link("PARAM_LINK", Param(place, id), Feed(place, id, variant), id & 0x80);
        break;
      case kMultiLink:
        // Bit 0 of the variant makes the id a target too, bit 2 the target
        // alone (then its write as the link connects is all that binds it).
        if ((variant & 4) != 0) {
          model = "<PARAM_MULTI_LINK from='" + Feed(place, id, variant) + "' to='" + Param(place, id) + "'/>";
        } else {
          model = "<PARAM_MULTI_LINK from='" + Feed(place, id, variant) + ";" + Param(place, id) + "' to='" +
                  ((variant & 1) ? Param(place, id) : std::string("y")) + "'/>";
        }
        break;
      case kConnection: {
        // Bit 0 of the variant swaps the ends: the id is then bound first,
        // and the second end, clamping what the id holds, sends its value
        // back as the connection enables.
        const std::string other = Feed(place, id, variant);
        const std::string param = Param(place, id);
        const bool swapped = variant & 1;
        model = "<PARAM_CONNECTION id1='" + (swapped ? param : other) + "' id2='" + (swapped ? other : param) + "'/>";
        break;
      }
      case kAnimatedLink:
        model = Link("PARAM_ANIMATED_LINK", Param(place, id), Feed(place, id, variant), id & 0x80);
        model.insert(model.size() - 2, " duration_ms='100'");
        break;
      case kHistory:
        if (variant & 1) {
          // An animator on the id, which glides it on the clock whenever
          // its own value changes: k's follows c's count.
          model = "<PARAM_ANIMATOR id='" + own + "h" + n + "' param_id='" + Param(place, id) +
                  "' duration_ms='100'/><PARAM_LINK from='k' to='" + own + "h" + n + "'/>";
        } else {
          // The history reads its parameter only on its ticks. Exposed, it
          // is made though nothing else names it.
          model = "<CURVE_FROM_PARAM_OVER_TIME id='" + own + "h" + n + "' param_id='" + Param(place, id) +
                  "' exposed='true'/>";
        }
        break;
      case kFormula: {
        // A formula names no indexed id (its names have no brackets): its
        // value goes to the id through a link. It reads no value the
        // script captures, so that no gesture goes round a loop through it;
        // bit 0 of the variant makes it follow k (c's count), so that it
        // writes again when items go, unless the id is a count, which would
        // close a loop.
        const std::string param = Param(place, id);
        const char* formula = (variant & 1) && !IsCount(param) ? "k * 0.125 + 0.25" : "window.loaded * 0.5 + 0.25";
        model = "<FORMULA_PARAM id='" + own + "m" + n + "' formula='" + formula + "'/><PARAM_LINK from='" + own +
                "m" + n + "' to='" + param + "'/>";
        break;
      }
      case kResultAction:
        model = "<ACTION type='DisplayMessageBox' id='" + own + "b" + n +
                "' button0='OK' button1='No' result_param_id='" + Param(place, id) + "'/>";
        widget = "<INVISIBLE_ACTION_BUTTON action_id='" + own + "b" + n + "' width='12' height='12'/>";
        break;
      case kButtonAction:
        model = "<ACTION type='DisplayMessageBox' id='" + own + "b" + n + "' button0='OK' button0_action_id='" +
                Action(place, id) + "'/>";
        widget = "<INVISIBLE_ACTION_BUTTON action_id='" + own + "b" + n + "' width='12' height='12'/>";
        break;
      case kRightClick:
        m_rightClick = Action(kRootBefore, id);
        return;
      case kPersistent:
        model = "<PERSISTENT_OBJECTS param_ids='" + Param(place, id) + ";" + String(place, id) + "'/>";
        break;
      case kForEachOfItem: {
        // The FOREACH's items link each source item's parameter; in the
        // widget section they show it too.
        const std::string sources = Sources(place, id);
        if (sources.empty()) return;
        const std::string first = sources.substr(0, sources.find(';'));
        const std::string alias = "$" + first + "_item_id$." + (first.find(".d") != std::string::npos ? "q" : "p");
        const bool widgets = WidgetsIn(place);
        std::string& out = widgets ? widget : model;
        out = "<FOREACH id='" + own + "g" + n + "' collection_id='" + sources + "'>";
        if (widgets) out += "<COLUMN><PARAM_TEXT param_id='" + alias + "' width='20' height='10'/>";
        out += "<PARAM_LINK from='" + alias + "' to='y'/>";
        if (widgets) out += "</COLUMN>";
        out += "</FOREACH>";
        break;
      }
      case kStringLink:
        if (variant & 1)
          model = "<PARAM_TO_STRING_LINK from='" + Param(place, id) + "' to='t'/>";
        else
          model = Link("STRING_LINK", String(place, id), "t", id & 0x80);
        break;
      default:
        widget = "<INVISIBLE_ACTION_BUTTON action_id='" + Action(place, id) + "' width='12' height='12'/>";
        break;
    }
    m_widgets[place] += widget;
    m_model[place] += model;
  }

  static std::string Link(const char* element, const std::string& id, const std::string& other, bool towards) {
    const std::string& from = towards ? other : id;
    const std::string& to = towards ? id : other;
    return std::string("<") + element + " from='" + from + "' to='" + to + "'/>";
  }

  // The count mover, last in the MODEL section, so that every binder has
  // linked before it moves the count.
  void Mover() {
    static const int kTargets[] = {1, 0, 2, 3};
    // The count of c, of the nested collection of c's first or second item,
    // or of e; c's when that one is missing.
    std::string count = "c.count";
    const int which = m_mover >> 3 & 3;
    if (which == 2 && (m_shape & kSibling)) count = "e.count";
    if ((which & 1) && (m_shape & kNested) && m_count > which / 2) count = Item("c", which / 2, "d.count");
    const int target = kTargets[m_mover >> 5 & 3];
    std::string to = std::to_string(target);
    std::string& out = m_moverText;
    // Bit 7: a loop. Each item of the moved collection writes its count as
    // it is built and again when the window says it is loaded (a link, or a
    // multi-link by bit 5), and n holds nothing the count can reach, so that
    // a connection, link or multi-link between them writes it back.
    const bool loop = (m_mover & 0x80) != 0;
    if (loop) {
      to = "5";
      const bool nested = count.find(".d.count") != std::string::npos;
      EPlace place = nested ? kInD : count == "e.count" ? kInE : kInC;
      std::string target = count;
      // Bit 6: through a layout property of a widget of the writers' own.
      // Bit 5 then puts the writers in other items than the count's, where
      // the count is there when they link: the nested items write c's count
      // (their outer collection's), e's items c's or c's items e's (another
      // collection's), c's items their own nested count (an inner one's).
      const bool layout = (m_mover & 0x40) != 0;
      if (layout && (m_mover & 0x20)) {
        if (count == "c.count" && (m_shape & kNested)) {
          place = kInD;
        } else if (count == "c.count" && (m_shape & kSibling) && CBeforeE()) {
          place = kInE;
        } else if (count == "e.count" && !CBeforeE()) {
          place = kInC;
        } else if (nested) {
          place = kInC;
          target = "$item_id$.d.count";
        }
      }
      const std::string own = Prefix(place);
      std::string writer = "<FORMULA_PARAM id='" + own + "mw' formula='window.loaded * 0.5 + 0.25'/>";
      if (layout && WidgetsIn(place)) {
        m_widgets[place] += LayoutWriter(own, target);
      } else {
        writer += (m_mover & 0x20) ? "<PARAM_MULTI_LINK from='" + own + "mw;" + own + "mw' to='" + count + "'/>"
                                   : "<PARAM_LINK from='" + own + "mw' to='" + count + "'/>";
      }
      m_model[place] += writer;
    }
    // n: nothing below the value it moves the count to in the connection
    // the other way round; nothing the count can reach in a loop.
    const int kind = loop && (m_mover & 7) == 1 ? 0 : m_mover & 7;
    std::string n = "<PARAM id='n'";
    if (loop) n += " min='5'";
    if (!loop && kind == 5) n += " min='" + to + "'";
    n += " default='" + to + "' max='" + (loop ? "8" : "4") + "'/>";
    switch (kind) {
      case 0:
        out = n + "<PARAM_LINK from='n' to='" + count + "'/>";
        break;
      case 1:
        out = "<FORMULA_PARAM id='n' formula='" + std::to_string(target + 1) + " - window.loaded' max='4'/>" +
              "<PARAM_LINK from='n' to='" + count + "'/>";
        break;
      case 2:
        out = n + "<PARAM_ANIMATED_LINK from='n' to='" + count + "' duration_ms='100'/>";
        break;
      case 3:
        out = n;
        break;
      case 5:
        // The connection the other way round: the count is bound first,
        // and n, which holds nothing below its value, sends it back.
        out = n + "<PARAM_CONNECTION id1='" + count + "' id2='n'/>";
        break;
      case 6:
        out = n + "<PARAM_MULTI_LINK from='n' to='" + count + "'/>";
        break;
      default:
        out = n + "<PARAM_CONNECTION id1='n' id2='" + count + "'/>";
        break;
    }
    // In a loop the count is also connected the other way round to n.
    if (loop) out += "<PARAM_CONNECTION id1='" + count + "' id2='n'/>";
  }

  // A widget of the writers' own whose layout property (by bits 0-2 of the
  // mover, which also pick its kind: with connections both ways, the
  // width or the height) the formula "mw" of the item and, gliding on the
  // clock, x write, and which writes the count: the layout's walks at load
  // (automatic layout switched on releases what the cells held) and its
  // passes whenever x moves then notify what removes the very cells they
  // walk. A position, which cannot be written, follows the width.
  std::string LayoutWriter(const std::string& own, const std::string& count) const {
    static const char* const kLayoutProperties[] = {"h_offset", "v_offset", "visible",    "display",
                                                    "height",   "flex",     "h_position", "width"};
    const std::string property = kLayoutProperties[m_mover & 7];
    const std::string written = own + "lw." + (property == "h_position" ? "width" : property);
    return "<ROW id='" + own + "lw' flex='1'><IMAGE image='pic.bmp'/></ROW>"
           "<PARAM_LINK from='" + own + "mw' to='" + written + "'/>"
           "<PARAM_ANIMATED_LINK from='x' to='" + written + "' duration_ms='100'/>"
           "<PARAM_LINK from='" + own + "lw." + property + "' to='" + count + "'/>";
  }

  // The byte after the binders: what each item of c holds that carries o,
  // a value of the root the script writes from outside, into c's count
  // (bits 0-2: none, a link, a multi-link, a connection, a formula, an
  // animated link, the items of the FOREACH f instead, those of c's nested
  // collections instead; a link where the skin lacks them).
  void Outside() {
    // What the binders and the mover hold already, before the holder joins.
    std::string bound;
    for (int place = 0; place < kPlaces; ++place) bound += m_widgets[place] + m_model[place];
    const int kind = m_mover & 7;
    m_countQuiet = !(m_mover & 0x80) && bound.find("c.count") == std::string::npos &&
                   bound.find("'k'") == std::string::npos && bound.find("formula='k") == std::string::npos &&
                   !(m_moverText.find("'c.count'") != std::string::npos && (kind == 4 || kind == 5 || kind == 7)) &&
                   !(m_shape & kEditBox);
    m_holder = m_bytes.Next() & 7;
    EPlace place = kInC;
    if (m_holder == 6) place = (m_shape & kForEach) ? kInF : kInC;
    if (m_holder == 7) place = (m_shape & kNested) ? kInD : kInC;
    std::string holder;
    switch (m_holder) {
      case 0:
        return;
      case 2:
        holder = "<PARAM_MULTI_LINK from='o' to='c.count'/>";
        break;
      case 3:
        holder = "<PARAM_CONNECTION id1='o' id2='c.count'/>";
        break;
      case 4:
        holder = "<FORMULA_PARAM id='$item_id$.mo' formula='o' max='8'/><PARAM_LINK from='$item_id$.mo' to='c.count'/>";
        break;
      case 5:
        holder = "<PARAM_ANIMATED_LINK from='o' to='c.count' duration_ms='100'/>";
        break;
      default:
        holder = "<PARAM_LINK from='o' to='c.count'/>";
        break;
    }
    m_model[place] += holder;
    m_holderPlace = place;
  }

  std::string CollectionC() const {
    const bool widgets = !(m_shape & kModelC);
    std::string text = "<COLLECTION id='c' count='" + std::to_string(m_count) + "' max_count='" +
                       std::to_string(m_largest) + "'>";
    if (widgets) text += "<COLUMN>";
    text += "<PARAM id='$item_id$.p' default='0.5'/><STRING id='$item_id$.s' default='hi'/>"
            "<ACTION type='DisplayMessageBox' id='$item_id$.a' button0='OK' button1='No'/>";
    if (widgets) text += "<ROW id='$item_id$.w' flex='1'><IMAGE image='pic.bmp'/></ROW>";
    if (m_shape & kEditBox) text += "<PARAM_TEXT_EDIT_BOX param_id='c.count' width='24' height='14'/>";
    if (m_shape & kNested) {
      // Its items' ids come from a variable of their own: "$item_id$" is
      // the outer item's there.
      text += "<COLLECTION id='$item_id$.d' item_name='d_id' count='" + std::to_string(m_nestedCount) +
              "' max_count='3'>";
      if (widgets) text += "<ROW>";
      text += "<PARAM id='$d_id$.q' default='0.5'/>" + m_model[kInD] + m_widgets[kInD];
      if (widgets) text += "</ROW>";
      text += "</COLLECTION>";
    }
    text += m_model[kInC] + m_widgets[kInC];
    if (widgets) text += "</COLUMN>";
    return text + "</COLLECTION>";
  }

  std::string CollectionE() const {
    const bool widgets = !(m_shape & kModelE);
    std::string text = "<COLLECTION id='e' count='" + std::to_string(m_siblingCount) + "' max_count='3'>";
    if (widgets) text += "<COLUMN>";
    text += "<PARAM id='$item_id$.p' default='0.5'/><STRING id='$item_id$.s' default='hi'/>" + m_model[kInE] +
            m_widgets[kInE];
    if (widgets) text += "</COLUMN>";
    return text + "</COLLECTION>";
  }

  std::string ForEachF() const {
    const bool widgets = !(m_shape & kModelF);
    std::string text = "<FOREACH id='f' collection_id='" + std::string((m_shape & kForEachBoth) ? "c;e" : "c") + "'>";
    if (widgets) text += "<COLUMN>";
    text += "<PARAM id='$item_id$.p'/>" + m_model[kInF] + m_widgets[kInF];
    if (widgets) text += "</COLUMN>";
    return text + "</FOREACH>";
  }

  CBytes& m_bytes;
  uint8_t m_head;
  uint8_t m_shape;
  int m_count;
  int m_largest;
  int m_nestedCount;   // 0 without d
  int m_siblingCount;  // 0 without e
  uint8_t m_mover;
  std::string m_moverText;
  int m_holder = 0;
  EPlace m_holderPlace = kInC;
  bool m_countQuiet = false;
  // What the binders put at each place, widgets and model elements apart.
  std::string m_widgets[kPlaces];
  std::string m_model[kPlaces];
  std::string m_rightClick;
};

// ------------------------------------------------------------------- script

Pollux::AppEngine::ISkinDynamicObjectsDictionary& Objects(Pollux::AppEngine::CGUISkinWindow& window) {
  return window.GetSkinUI().GetSkinModel().GetObjects();
}

// Every parameter of the skin model that is being edited.
std::vector<std::string> CapturedParams(Pollux::AppEngine::CGUISkinWindow& window) {
  std::vector<std::string> ids;
  auto& objects = Objects(window);
  std::unique_ptr<Pollux::Containers::IConstValueIterator<const char*>> id(objects.CreateIdIterator());
  for (id->Reset(); !id->IsDone(); id->Next()) {
    auto* param = Pollux::AppEngine::GetObjectAs<Pollux::DataModel::ICaptureParam>(objects, id->GetValue(), false);
    if (param != nullptr && param->IsCaptured()) ids.push_back(id->GetValue());
  }
  return ids;
}

// Forgets the answers queued for message boxes; a wait that finds none
// fails rather than hanging.
void ForgetAnswers() {
  Win32TestDriver::ClearIdleScripts();
  Win32TestDriver::SetNeverBlocking(true);
}

// Loads the skin into the window; with SKIN_BINDINGS_PRINT, prints what
// the load reported.
bool Load(Pollux::AppEngine::CGUISkinWindow& window, const std::string& skin) {
  if (Printing()) std::fprintf(stderr, "%s\n", skin.c_str());
  const size_t calls = Win32TestDriver::GetModalCalls().size();
  const bool loaded = g_host.LoadSkin(window, skin, kWidth, kHeight);
  if (Printing()) {
    const std::vector<Win32TestDriver::ModalCall> reported = Win32TestDriver::GetModalCalls();
    for (size_t i = calls; i < reported.size(); ++i) std::fprintf(stderr, "%s\n", reported[i].text.c_str());
    std::fprintf(stderr, loaded ? "loaded\n" : "not loaded\n");
  }
  return loaded;
}

// Everything let go: the keys, the pointer and the focus.
void LetGo() {
  Win32TestDriver::ReleaseAllKeys();
  Win32TestDriver::MovePointer(POINT{kWidth + 40, kHeight + 40});
  SetFocus(g_host.GetHost());
}

const char* const kCountIds[] = {"c", "c[0].d", "c[1].d", "e"};
const char* const kParamIds[] = {"x", "y", "n", "c.count", "c[0].p", "c[1].p", "c[1].d.count", "c[1].w.flex",
                                 "e[1].p", "e.count", "c[1].d[0].q", "f[0].p"};
const char* const kTexts[] = {"0\r", "1\r", "2\r", "3\r"};
const uint32_t kDelays[] = {16, 100, 450, 1000};
constexpr int kStepKinds = 12;
// How long the user takes to answer a box while the skin closes, when it
// closes, and how often a script closes it at the most (each costs a load).
constexpr uint32_t kAnswerMs = 450;
constexpr uint32_t kCloseAfterMs = 50;
constexpr int kMostCloses = 2;

// What the script knows of the skin's writer from outside, o.
struct SOutside {
  explicit SOutside(const CSkinWriter& writer)
      : carries(writer.CarriesOutside()),
        glides(writer.OutsideGlides()),
        alone(writer.CountFollowsOutsideAlone()),
        largest(writer.LargestCount()),
        holder(writer.OutsideHolder()) {}
  bool carries;
  bool glides;
  bool alone;
  int largest;
  // The collection whose items hold the carrier: "c", "f" or "c[0].d".
  std::string holder;
};

class CScript {
 public:
  CScript(CBytes& bytes, Pollux::AppEngine::CGUISkinWindow& window, const CBytes& skinBytes, uint8_t head,
          const std::string& skin, const SOutside& outside)
      : m_bytes(bytes), m_window(window), m_skinBytes(skinBytes), m_head(head), m_skin(skin), m_outside(outside) {}

  void Play() {
    for (int step = 0; step < kMostSteps && !m_bytes.AtEnd(); ++step) {
      const uint8_t kind = m_bytes.Next();
      if (Printing()) std::fprintf(stderr, "step %d\n", kind % kStepKinds);
      {
        // The product changes a skin's values only inside a dispatch (input,
        // a timer, a call the model's thread posts): so does a step.
        const Pollux::Core::CDispatchScope step;
        Step(kind);
      }
      // The input a step injected is handled while its answers wait.
      g_host.Pump();
      ForgetAnswers();
      CheckOutsideWrite();
      if (Printing())
        for (const std::string& id : CapturedParams(m_window)) std::fprintf(stderr, "  captured: %s\n", id.c_str());
      g_host.Pump();
      if (!Shown()) break;
    }
  }

 private:
  void Step(uint8_t kind) {
    switch (kind % kStepKinds) {
      case 0: {
        const uint8_t what = m_bytes.Next();
        if ((what & 0x20) && m_outside.carries) {
          WriteOutside(what);
        } else {
          WriteCount(what);
        }
        break;
      }
      case 1:
        Win32TestDriver::AdvanceVirtualClock(kDelays[m_bytes.Next() % 4]);
        break;
      case 2:
        InvalidateRect(g_host.GetHost(), nullptr, TRUE);
        break;
      case 3:
      case 4: {
        const uint8_t pick = m_bytes.Next();
        Answer(m_bytes.Next());
        POINT at;
        if (!Target(pick, at)) break;
        Win32TestDriver::MovePointer(at);
        g_host.Pump();
        if (kind % kStepKinds == 3)
          Win32TestDriver::ClickButton(Win32TestDriver::MouseButton::Left, at);
        else
          Win32TestDriver::TurnWheel((pick & 0x80) ? WHEEL_DELTA : -WHEEL_DELTA, at);
        break;
      }
      case 5: {
        const uint8_t which = m_bytes.Next();
        Answer(m_bytes.Next());
        auto* action = Pollux::AppEngine::GetObjectAs<Pollux::DataModel::Objects::IConstAction>(
            Objects(m_window), ActionId(which).c_str(), false);
        if (action != nullptr) action->Execute();
        break;
      }
      case 6: {
        Answer(m_bytes.Next());
        RECT place;
        GetWindowRect(m_window.GetHandle(), &place);
        Win32TestDriver::ClickButton(Win32TestDriver::MouseButton::Right,
                                     POINT{place.right - 2, place.bottom - 2});
        break;
      }
      case 7: {
        const uint8_t flip = m_bytes.Next();
        // Loads cost most: two in a script at the most.
        if (++m_loads > 2) break;
        CBytes skinBytes = m_skinBytes;
        CSkinWriter writer(skinBytes, m_head, flip);
        m_skin = writer.Write();
        m_outside = SOutside(writer);
        Load(m_window, m_skin);
        break;
      }
      case 8:
        WriteParam(kParamIds[m_bytes.Next() % 12], m_bytes.Next());
        break;
      case 9: {
        const uint8_t pick = m_bytes.Next();
        const uint8_t text = m_bytes.Next();
        POINT at;
        if (!Target(pick, at)) break;
        Win32TestDriver::ClickButton(Win32TestDriver::MouseButton::Left, at);
        g_host.Pump();
        // An edit box that took the focus has its text replaced.
        SendMessageA(GetFocus(), EM_SETSEL, 0, -1);
        Win32TestDriver::TypeText(kTexts[text % 4]);
        break;
      }
      case 10: {
        // The state saved and given back, as a preset does.
        auto& model = dynamic_cast<Pollux::AppEngine::CSkinModel&>(m_window.GetSkinUI().GetSkinModel());
        Pollux::AppEngine::CSkinModel::CState state;
        model.GetState(state);
        model.SetState(state, false);
        break;
      }
      default:
        LetGo();
        break;
    }
  }

  // An action of the model: the skin's message box, an item's, or one a
  // binder declared at the root or in an item of c (bits 0-1; the item in
  // bits 2-3, the binder in bits 4-6).
  static std::string ActionId(uint8_t which) {
    const std::string item = "c[" + std::to_string(which >> 2 & 3) + "].";
    const std::string binder = "b" + std::to_string(which >> 4 & 7);
    switch (which & 3) {
      case 0:
        return "box";
      case 1:
        return item + "a";
      case 2:
        return binder;
      default:
        return item + binder;
    }
  }

  // The count of a collection of kCountIds: through its count parameter,
  // captured as a control writes it, when the skin has one, or else the
  // collection's own.
  void WriteCount(uint8_t what) {
    const char* id = kCountIds[what & 3];
    const int count = what >> 2 & 3;
    if (Printing()) std::fprintf(stderr, "  %s to %d\n", id, count);
    if (!(what & 0x10)) {
      auto* param = Pollux::AppEngine::GetObjectAs<Pollux::DataModel::ICaptureParam>(
          Objects(m_window), (std::string(id) + ".count").c_str(), false);
      if (param != nullptr) {
        param->Capture();
        param->SetValue(count);
        param->Release();
        return;
      }
    }
    auto* collection = Pollux::AppEngine::GetObjectAs<Pollux::DataModel::ICollection>(Objects(m_window), id, false);
    if (collection != nullptr) collection->SetCount(count);
  }

  // o written from outside, 1, 12, 100 or 3 times in the step (bits 6-7),
  // stepping through 1 to 3 from a value of bits 2-3: each write asks for
  // another count, which what c's first item holds carries into it (the
  // item stays, as the count never falls to 0 on the way).
  void WriteOutside(uint8_t what) {
    static const int kWrites[] = {1, 12, 100, 3};
    auto* o = Pollux::AppEngine::GetObjectAs<Pollux::DataModel::ICaptureParam>(Objects(m_window), "o", false);
    if (o == nullptr) return;
    // What carries o: the first item's holder, or its FOREACH item's, or
    // its nested collection's first item's.
    const auto* holders = Pollux::AppEngine::GetObjectAs<Pollux::DataModel::IConstCollection>(
        Objects(m_window), m_outside.holder.c_str(), false);
    const bool carried = holders != nullptr && holders->GetCount() > 0;
    const int writes = kWrites[what >> 6 & 3];
    const int first = what >> 2 & 3;
    int value = 1;
    for (int i = 0; i < writes; ++i) {
      value = 1 + (first + i) % 3;
      o->SetValue(value);
    }
    if (Printing()) std::fprintf(stderr, "  o written %d times, last %d%s\n", writes, value, carried ? "" : ", uncarried");
    if (carried) m_expectedCount = std::min(value, m_outside.largest);
  }

  // After a step that wrote o: unless something else writes c's count too,
  // the count ends at the last value written, however often it came and
  // whatever carried it (a glide once the clock has let it end).
  void CheckOutsideWrite() {
    if (m_expectedCount < 0) return;
    const int expected = m_expectedCount;
    m_expectedCount = -1;
    if (!m_outside.alone || m_window.GetHandle() == nullptr) return;
    for (int i = 0; m_outside.glides && i < 4; ++i) {
      Win32TestDriver::AdvanceVirtualClock(50);
      g_host.Pump();
    }
    auto* count =
        Pollux::AppEngine::GetObjectAs<Pollux::DataModel::IConstCaptureParam>(Objects(m_window), "c.count", false);
    if (count == nullptr) return;
    if (Printing()) std::fprintf(stderr, "  c.count %g, o's last %d\n", count->GetValue(), expected);
    Check(count->GetValue() == expected, "a count written from outside does not end at the last value written");
  }

  // A parameter to one of five points of its range, as a control does.
  void WriteParam(const char* id, uint8_t value) {
    if (Printing()) std::fprintf(stderr, "  %s at %d / 4\n", id, value % 5);
    auto* param = Pollux::AppEngine::GetObjectAs<Pollux::DataModel::ICaptureParam>(Objects(m_window), id, false);
    if (param == nullptr) return;
    const auto& info = param->GetInfo();
    param->Capture();
    param->SetValue(info.GetMin() + (info.GetMax() - info.GetMin()) * (value % 5) / 4.0);
    param->Release();
  }

  // The centre of a widget or window that takes the mouse, picked by the
  // byte among those the skin shows now.
  bool Target(uint8_t pick, POINT& at) {
    if (m_window.GetHandle() == nullptr) return false;
    const std::vector<FuzzSupport::CSkinTarget> targets = FuzzSupport::CheckSkin(m_window.GetHandle());
    if (Printing()) {
      std::fprintf(stderr, "  target %zu of", targets.empty() ? 0 : pick % targets.size());
      for (const FuzzSupport::CSkinTarget& t : targets)
        std::fprintf(stderr, " (%d,%d %dx%d%s)", static_cast<int>(t.place.left), static_cast<int>(t.place.top),
                     static_cast<int>(t.place.right - t.place.left), static_cast<int>(t.place.bottom - t.place.top),
                     t.widget == nullptr ? " window" : "");
      std::fprintf(stderr, "\n");
    }
    if (targets.empty()) return false;
    const RECT& place = targets[pick % targets.size()].place;
    at = POINT{(place.left + place.right) / 2, (place.top + place.bottom) / 2};
    return true;
  }

  // A message box the step shows is answered with its button of the
  // byte: the focus moved that many times (bit 0), then Return. Bits 1-2
  // close the skin while the box waits: the user takes kAnswerMs to
  // answer, and kCloseAfterMs into it the editor closes (1) or the host
  // destroys its window (2); a step that shows no box closes the skin at
  // the next move of the clock.
  void Answer(uint8_t button) {
    const int close = button >> 1 & 3;
    if ((close == 1 || close == 2) && m_closes < kMostCloses) {
      ++m_closes;
      if (Printing()) std::fprintf(stderr, "  %s\n", close == 1 ? "the editor closes" : "the host window goes");
      g_host.CloseLater(close == 1 ? FuzzSupport::CSkinHost::EClose::kEditor
                                   : FuzzSupport::CSkinHost::EClose::kHostWindow,
                        m_window, kCloseAfterMs);
      Win32TestDriver::QueueIdleAdvance(kAnswerMs);
    }
    for (int i = 0; i < (button & 1); ++i)
      Win32TestDriver::QueueIdleStep([] { Win32TestDriver::TapKey(VK_TAB); });
    Win32TestDriver::QueueIdleStep([] { Win32TestDriver::TapKey(VK_RETURN); });
  }

  // Whether the skin shows: after a close the host window is made again
  // when it went and the skin shown last loads again into the same window,
  // as the editor reopens; false when it did not load.
  bool Shown() {
    if (m_window.GetHandle() != nullptr && g_host.GetHost() != nullptr) return true;
    if (Printing()) std::fprintf(stderr, "  closed; loaded again\n");
    if (!g_host.Reopen(m_window, m_skin, kWidth, kHeight)) return false;
    g_host.Pump();
    return true;
  }

  CBytes& m_bytes;
  int m_loads = 0;
  int m_closes = 0;
  Pollux::AppEngine::CGUISkinWindow& m_window;
  const CBytes& m_skinBytes;
  uint8_t m_head;
  // The skin shown last, and what it knows of o.
  std::string m_skin;
  SOutside m_outside;
  // The count c ends at once the step that wrote o has run; -1 for none.
  int m_expectedCount = -1;
};

void Teardown() { g_host.Stop(); }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  // As in the skin input target, the product keeps caches from run to run,
  // so the leak search is off. Each run covers tens of thousands of
  // features, whose frequencies the entropic schedule would update at the
  // cost of several runs: it is off too. And the inputs may be as long as a
  // whole program at once: grown a byte at a time, they would stay a few
  // bytes long for thousands of runs, as nearly every short one adds
  // features, and never reach the binders or the script.
  FuzzSupport::PrependFlags(argc, argv, {"-detect_leaks=0", "-entropic=0", "-len_control=0", "-max_len=160"});
  g_host.Start(kWidth, kHeight, "SkinBindingsFuzzHost");
  // A modal call the script does not answer is cancelled; a wait the idle
  // script does not end fails rather than hanging.
  Win32TestDriver::SetModalResponder([](const Win32TestDriver::ModalCall& call, Win32TestDriver::ModalAnswer& answer) {
    answer.kind = call.kind;
    answer.code = call.kind == Win32TestDriver::ModalKind::MessageBox ? IDCANCEL : -1;
    return true;
  });
  ForgetAnswers();
  Win32TestDriver::SetEndlessWaitHandler([](const std::string&) {});
  std::atexit(Teardown);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 1024) return 0;
  FuzzSupport::CSkinAndScript input(data, size);
  CBytes skinBytes = input.skin;
  CSkinWriter writer(skinBytes, input.head, 0);
  const std::string skin = writer.Write();

  Win32TestDriver::ResetModalScript();
  {
    Pollux::AppEngine::CGUISkinWindow window;
    if (Load(window, skin)) {
      InvalidateRect(g_host.GetHost(), nullptr, TRUE);
      g_host.Pump();
      CScript(input.script, window, input.skin, input.head, skin, SOutside(writer)).Play();
      // Everything let go and the animations ended, then the checks.
      LetGo();
      for (int i = 0; i < 3; ++i) {
        Win32TestDriver::AdvanceVirtualClock(100);
        g_host.Pump();
      }
      // A close that came only now leaves the skin closed.
      if (g_host.GetHost() == nullptr) g_host.MakeHostWindow();
      InvalidateRect(g_host.GetHost(), nullptr, TRUE);
      g_host.Pump();
      if (window.GetHandle() != nullptr) FuzzSupport::CheckSkin(window.GetHandle());
      const std::vector<std::string> captured = CapturedParams(window);
      if (Printing()) {
        for (const char* id : {"c.count", "e.count", "f.count", "c[1].p", "c[0].d.count"}) {
          auto* param = Pollux::AppEngine::GetObjectAs<Pollux::DataModel::IConstCaptureParam>(Objects(window), id, false);
          if (param != nullptr) std::fprintf(stderr, "%s %g\n", id, param->GetValue());
        }
        for (const std::string& id : captured) std::fprintf(stderr, "captured: %s\n", id.c_str());
      }
      Check(captured.empty(), "a parameter of the skin model is left captured");
    }
    g_host.CancelClose();
  }
  if (g_host.GetHost() == nullptr) g_host.MakeHostWindow();
  g_host.Pump();
  Check(!Pollux::Core::CDispatchScope::IsDispatching(), "a dispatch is left open");
  ForgetAnswers();
  Win32TestDriver::ReleaseAllKeys();
  Win32TestDriver::ResetPointer();
  Win32TestDriver::ResetModalScript();
  return 0;
}
