// Input played on a skin whose widgets may remove themselves: a knob that
// sets the count of the collection it sits in, a button whose value a link
// carries to that count, a FOREACH following it, a menu or a message box
// whose answer writes it, a pointer whose mere entering does. The input
// makes a small skin and a script of user input; the skin is loaded into a
// skin window of 320 x 240 inside the host window, with the plug-in's
// objects bound as the editor binds them (fuzz/SkinHost.h), and the script
// is played on it through the host's messages. Modal calls serve the queue
// while they wait, as real ones do, so that input runs inside them, and an
// answer may take the user time, during which the timers run inside them
// too. The skin may be closed inside such a wait, as the editor closing or
// the host destroying its window does; it then loads again into the same
// skin window (the host window made again) before the next event, as the
// editor reopens.
//
// After each event of the script the window paints, and every light widget
// of the skin answers its hit test, its size and its parent, which must list
// it once; every framework window under the skin window answers; the focus
// and capture of each adapter are widgets of its own tree. A broken
// invariant aborts, and AddressSanitizer reports a freed widget, handler,
// link or window read.
//
// The input: a first byte, whose low six bits say how many bytes after it
// make the skin and whose bit 6 puts every widget in a window of its own
// (light_mode='false') and bit 7 lays the root out in a column; those bytes;
// then the script. The skin bytes are read as a tree of at most kMostNodes
// nodes, each a byte that chooses what it is and the bytes it takes after it;
// a missing byte reads 0, and zeros make the commonest skin of all: a
// collection of two items, each with a knob that sets the count.
// - A list of nodes is a count byte (1-3), then the nodes.
// - A node's byte, plus 3 inside a collection or a FOREACH (so that there a
//   zero makes a widget), modulo 8:
//   - 0-1 COLLECTION cK: its count (the byte plus 2, modulo 4), its largest
//     count (1-4, a zero making 2), then options: bit 0 gives each item a
//     parameter "$item_id$.v" that a PARAM_LINK carries to the collection's
//     count (bit 1: to the outermost one's), bit 2 lays the items out in a
//     row, bit 3 makes each item link a parameter of the root (the next
//     byte) to that count; then its content, a list of nodes.
//   - 2 FOREACH fK following one of the collections at the root made so
//     far, then its content.
//   - 3-5 a widget: its kind (the table kWidgets; bit 7 puts it in a window
//     of its own) and its two parameters (ChooseParam: a zero picks the
//     count of the collection around it); an action button's runs a message
//     box whose answer goes to the first, or a file dialog when bit 7 of the
//     second's byte is set.
//   - 6 a link where the node is, its kind (modulo 4: PARAM_LINK,
//     PARAM_CONNECTION, PARAM_ANIMATED_LINK, or a collection mK of the model
//     section whose every item links a parameter of the root to its count)
//     and its two ends; bit 2 of the kind starts it at the mouse-over (bit 3:
//     the focus) property of a widget at the root.
//   - 7 a REPEAT of its content, twice.
//
// The script is a list of at most kMostEvents events, each a byte (modulo
// the count of kinds) then its operands. A target byte picks one of the
// widgets and windows the skin shows at that moment, in the order they are
// found, and the byte after it a point of it (each nibble a signed step of 3
// pixels from its centre); the pointer goes there first, so that the widget
// takes the focus. Events: a wheel notch, a click, a key, a drag (its steps
// and their direction), a pointer move, a press and a release where the
// pointer is, a double click, a right click, typed text, the virtual clock
// advancing, an answer for the next menu, list, message box or file dialog
// (which the user may take a while to give, while the skin's timers run;
// the skin may close meanwhile: Answer), input handed to a light widget
// straight by its caller (outside the host's messages), and the pointer
// leaving with every key let go. SKIN_INPUT_PRINT in the environment prints
// the skin and each event.

#include "core/threads/DispatchScope.h"
#include "fuzz/FuzzChecks.h"
#include "fuzz/PlayedInput.h"
#include "fuzz/SkinChecks.h"
#include "fuzz/SkinHost.h"
#include "gui/events/Win32Events.h"
#include "gui/events/Win32NativeEvent.h"
#include "gui/lightwidgets/LightWidget.h"
#include "gui/lightwidgets/LightWidgetAdapter.h"
#include "gui/services/WindowProperties.h"
#include "skin/model/ObjectLookup.h"
#include "testdriver/IdleScript.h"
#include "testdriver/Input.h"
#include "testdriver/ModalScript.h"
#include "testdriver/User.h"

#include <windows.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using FuzzSupport::CBytes;
using FuzzSupport::Check;
using FuzzSupport::Looks;
using FuzzSupport::ReplaceFirst;
using FuzzSupport::CheckSkin;
using CTarget = FuzzSupport::CSkinTarget;
using Pollux::GUI::ILightWidget;

constexpr int kWidth = 320;
constexpr int kHeight = 240;
constexpr int kMostNodes = 14;
constexpr int kDeepest = 3;
constexpr int kMostEvents = 64;

FuzzSupport::CSkinHost g_host;

bool Printing() {
  static const bool print = std::getenv("SKIN_INPUT_PRINT") != nullptr;
  return print;
}

// ------------------------------------------------------------------- skin

// The widgets a node can make: P and Q stand for the two parameters, W for
// the widget's id, A for an action it runs.
const char* const kWidgets[] = {
    "<IMAGE_PARAM_KNOB id='W' param_id='P' images_count='4'K/>",
    "<IMAGE_PARAM_SLIDER id='W' param_id='P' image='s.png'T orientation='horizontal'/>",
    "<IMAGE_PARAM_SLIDER id='W' param_id='P' image='v.png'T/>",
    "<IMAGE_PARAM_BUTTON id='W' param_id='P' images_count='4'K/>",
    "<INVISIBLE_PARAM_BUTTON id='W' param_id='P' width='16' height='16' loop='true'/>",
    "<IMAGE_PARAM_TOGGLE_SWITCH id='W' param_id='P'B/>",
    "<INVISIBLE_PARAM_TOGGLE_SWITCH id='W' param_id='P' width='16' height='16'/>",
    "<INVISIBLE_PARAM_MENU_BUTTON id='W' param_id='P' width='16' height='16'/>",
    "<IMAGE_PARAM_MENU_BUTTON id='W' param_id='P'B/>",
    "<PARAM_TEXT_CONTROL id='W' param_id='P' width='32' height='14'/>",
    "<PARAM_TEXT_EDIT_BOX id='W' param_id='P' width='32' height='16'/>",
    "<XY_PARAM_PAD id='W' x_param_id='P' y_param_id='Q' width='32' height='32'/>",
    "<XYZ_PARAM_SCRATCH_PAD id='W' x_param_id='P' y_param_id='Q' width='32' height='32'/>",
    "<XYZ_IMAGE_PARAM_JOYSTICK id='W' x_param_id='P' y_param_id='Q' width='32' height='32'T/>",
    "<XY_ZOOM_SELECT_PAD id='W' x_param_id='P' y_param_id='Q' width='32' height='32'/>",
    "<INVISIBLE_ACTION_BUTTON id='W' action='A' width='16' height='16'/>",
    "<IMAGE_ACTION_BUTTON id='W' action='A'B/>",
};
constexpr int kWidgetKinds = sizeof(kWidgets) / sizeof(kWidgets[0]);

class CSkinWriter {
 public:
  explicit CSkinWriter(CBytes& bytes) : m_bytes(bytes) {}

  std::string Write(uint8_t flags) {
    std::string body;
    Nodes(body, 0);
    std::string text = "<SKIN";
    if (flags & 0x40) text += " light_mode='false'";
    text += ">";
    // Parameters at the root for widgets and links to meet.
    text += "<PARAM id='r0' min='0' max='3' type='integer' default='1'/><PARAM id='r1' default='0.5'/>";
    if (!m_model.empty()) text += "<MODEL>" + m_model + "</MODEL>";
    text += (flags & 0x80) ? "<COLUMN>" : "<ROW>";
    text += body;
    text += (flags & 0x80) ? "</COLUMN>" : "</ROW>";
    text += "</SKIN>";
    return text;
  }

 private:
  struct CScope {
    std::string count;  // the collection's count parameter
    bool itemParam;     // its items have "$item_id$.v"
  };

  void Nodes(std::string& out, int depth) {
    const int count = 1 + m_bytes.Next() % 3;
    for (int i = 0; i < count && m_nodes < kMostNodes; ++i) Node(out, depth);
  }

  void Node(std::string& out, int depth) {
    ++m_nodes;
    const int kind = (m_bytes.Next() + (m_scopes.empty() ? 0 : 3)) % 8;
    if (kind <= 1 && depth < kDeepest) {
      Collection(out, depth);
    } else if (kind == 2 && depth < kDeepest && !m_rootCollections.empty()) {
      ForEach(out, depth);
    } else if (kind == 6) {
      out += Link();
    } else if (kind == 7 && depth < kDeepest) {
      out += "<REPEAT count='2'>";
      Nodes(out, depth + 1);
      out += "</REPEAT>";
    } else {
      Widget(out);
    }
  }

  void Collection(std::string& out, int depth) {
    const std::string id = "c" + std::to_string(m_collections++);
    const int count = (m_bytes.Next() + 2) % 4;
    const int largest = 1 + (m_bytes.Next() + 1) % 4;
    const uint8_t options = m_bytes.Next();
    // An item's collection ids hold its own id, so that nested ones differ.
    const std::string fullId = m_scopes.empty() ? id : "$item_id$." + id;
    if (m_scopes.empty()) m_rootCollections.push_back(id);
    out += "<COLLECTION id='" + fullId + "' count='" + std::to_string(count) + "' max_count='" +
           std::to_string(largest) + "'>";
    out += (options & 4) ? "<ROW>" : "<COLUMN>";
    const bool itemParam = (options & 1) != 0;
    const std::string to = (options & 2) && !m_scopes.empty() ? m_scopes.front().count : fullId + ".count";
    if (itemParam) {
      out += "<PARAM id='$item_id$.v' min='0' max='4' type='integer' default='" + std::to_string(count) +
             "'/><PARAM_LINK from='$item_id$.v' to='" + to + "'/>";
    }
    // Each item carries a parameter of the root to the count.
    if (options & 8) out += "<PARAM_LINK from='" + RootParam(m_bytes.Next()) + "' to='" + to + "'/>";
    Scope(out, depth, CScope{fullId + ".count", itemParam});
    out += (options & 4) ? "</ROW>" : "</COLUMN>";
    out += "</COLLECTION>";
  }

  // Follows one of the collections at the root made so far.
  void ForEach(std::string& out, int depth) {
    const std::string id = "f" + std::to_string(m_forEaches++);
    const std::string& source = m_rootCollections[m_bytes.Next() % m_rootCollections.size()];
    out += "<FOREACH id='" + id + "' collection_id='" + source + "'><COLUMN>";
    Scope(out, depth, CScope{id + ".count", false});
    out += "</COLUMN></FOREACH>";
  }

  // The content of a collection or a FOREACH.
  void Scope(std::string& out, int depth, const CScope& scope) {
    m_scopes.push_back(scope);
    Nodes(out, depth + 1);
    m_scopes.pop_back();
  }

  // Mostly the count of the collection around, or what is carried to it.
  std::string ChooseParam(uint8_t choice) {
    if (!m_scopes.empty()) {
      const CScope& inner = m_scopes.back();
      switch (choice % 8) {
        case 0:
        case 1:
          return inner.count;
        case 2:
          return m_scopes.front().count;
        case 3:
          if (inner.itemParam) return "$item_id$.v";
          return inner.count;
        default:
          break;
      }
    }
    return RootParam(choice);
  }

  // A parameter every part of the skin can name.
  std::string RootParam(uint8_t choice) {
    switch (choice % 4) {
      case 0:
        return "r0";
      case 1:
        return "r1";
      case 2:
        return "dsp.input1";
      default:
        return m_rootCollections.empty() ? "r0" : m_rootCollections[choice / 4 % m_rootCollections.size()] + ".count";
    }
  }

  void Widget(std::string& out) {
    const uint8_t kind = m_bytes.Next();
    const std::string param = ChooseParam(m_bytes.Next());
    const uint8_t secondChoice = m_bytes.Next();
    const std::string second = ChooseParam(secondChoice);
    const std::string id = (m_scopes.empty() ? "" : "$item_id$.") + std::string("w") + std::to_string(m_widgets++);
    std::string text = kWidgets[(kind & 0x7F) % kWidgetKinds];
    if (text.find("action='A'") != std::string::npos) {
      // A message box whose answer (the button's index) goes to the
      // parameter, or (bit 7 of the second parameter's byte, which an
      // action button does not use) a file dialog.
      const std::string action = (m_scopes.empty() ? "" : "$item_id$.") + std::string("a") + std::to_string(m_widgets);
      if (secondChoice & 0x80) {
        out += "<ACTION type='DisplayFileOpenDialog' id='" + action + "' file_types='*.png'/>";
      } else {
        out += "<ACTION type='DisplayMessageBox' id='" + action +
               "' button0='A' button1='B' button2='C' result_param_id='" + param + "'/>";
      }
      ReplaceFirst(text, "'A'", "'" + action + "'");
    }
    ReplaceFirst(text, "'W'", "'" + id + "'");
    ReplaceFirst(text, "'P'", "'" + param + "'");
    ReplaceFirst(text, "'Q'", "'" + second + "'");
    ReplaceFirst(text, "K/>", Looks("image", "k.png") + "/>");
    ReplaceFirst(text, "B/>", Looks("image", "t.png") + "/>");
    ReplaceFirst(text, "T/>", Looks("thumb_image", "t.png") + "/>");
    ReplaceFirst(text, "T orientation", Looks("thumb_image", "t.png") + " orientation");
    if (kind & 0x80) ReplaceFirst(text, " id=", " system_widget='true' id=");
    out += text;
    // An item's widget publishes no property the skin could name.
    if (m_scopes.empty()) m_properties.push_back(id);
  }

  // A link between two of the parameters; one end may be a widget's
  // pointer or focus property.
  std::string Link() {
    const uint8_t kind = m_bytes.Next();
    std::string from = ChooseParam(m_bytes.Next());
    const std::string to = ChooseParam(m_bytes.Next());
    if ((kind & 4) && !m_properties.empty())
      from = m_properties[m_bytes.Next() % m_properties.size()] + ((kind & 8) ? ".focus" : ".mouse_over");
    switch (kind % 4) {
      case 0:
        return "<PARAM_LINK from='" + from + "' to='" + to + "'/>";
      case 1:
        return "<PARAM_CONNECTION id1='" + from + "' id2='" + to + "'/>";
      case 2:
        return "<PARAM_ANIMATED_LINK from='" + from + "' to='" + to + "' duration_ms='100'/>";
      default:
        ModelCollection();
        return std::string();
    }
  }

  // A collection of the model section, whose every item carries a
  // parameter of the root to its count.
  void ModelCollection() {
    const std::string id = "m" + std::to_string(m_modelCollections++);
    const int count = (m_bytes.Next() + 2) % 4;
    const int largest = 1 + (m_bytes.Next() + 1) % 4;
    const std::string from = RootParam(m_bytes.Next());
    m_model += "<COLLECTION id='" + id + "' count='" + std::to_string(count) + "' max_count='" +
               std::to_string(largest) + "'><PARAM_LINK from='" + from + "' to='" + id + ".count'/></COLLECTION>";
    m_rootCollections.push_back(id);
  }

  CBytes& m_bytes;
  int m_nodes = 0;
  int m_widgets = 0;
  int m_forEaches = 0;
  int m_collections = 0;
  int m_modelCollections = 0;
  // The collections of the model section.
  std::string m_model;
  // The ids of the collections and of the widgets at the root.
  std::vector<std::string> m_rootCollections;
  std::vector<CScope> m_scopes;
  std::vector<std::string> m_properties;
};

// ------------------------------------------------------------------- script

const int kKeys[] = {VK_UP, VK_DOWN, VK_LEFT, VK_RIGHT, VK_PRIOR, VK_NEXT, VK_RETURN,
                     VK_SPACE, VK_TAB, VK_ESCAPE, VK_BACK, VK_DELETE, VK_SHIFT, VK_MENU};
const char* const kTexts[] = {"+", "-", "d", "e", "0", "1", "2", "3\r", "0\r", "1\r"};
const uint32_t kDelays[] = {16, 100, 450, 1000, 5000};
// How long the user takes to answer a menu, a list, a box or a file dialog.
const uint32_t kAnswerTimes[] = {0, 100, 450, 2000};
// When the skin closes after an answer that closes it: inside every wait
// that takes time.
constexpr uint32_t kCloseAfterMs = 50;
// Closes in a script at the most (each costs a load).
constexpr int kMostCloses = 2;

class CScript {
 public:
  CScript(CBytes& bytes, Pollux::AppEngine::CGUISkinWindow& window, const std::string& skin)
      : m_bytes(bytes), m_window(window), m_skinText(skin), m_skin(window.GetHandle()) {}

  void Play() {
    m_targets = CheckSkin(m_skin);
    const bool print = Printing();
    for (int event = 0; event < kMostEvents && !m_bytes.AtEnd(); ++event) {
      const uint8_t kind = m_bytes.Next();
      if (print) {
        std::fprintf(stderr, "event %d among %zu targets:", kind % 14, m_targets.size());
        for (const CTarget& t : m_targets)
          std::fprintf(stderr, " (%d,%d %dx%d)", static_cast<int>(t.place.left), static_cast<int>(t.place.top),
                       static_cast<int>(t.place.right - t.place.left), static_cast<int>(t.place.bottom - t.place.top));
        std::fprintf(stderr, "\n");
      }
      Event(kind);

      g_host.Pump();
      if (!Shown()) break;
      InvalidateRect(g_host.GetHost(), nullptr, TRUE);
      g_host.Pump();
      if (!Shown()) break;
      m_targets = CheckSkin(m_skin);
      if (print) {
        auto* window = dynamic_cast<Pollux::AppEngine::CGUISkinWindow*>(Pollux::GUI::GetFrameworkWidget(m_skin));
        std::fprintf(stderr, "  then %zu targets;", m_targets.size());
        for (const char* id : {"c0.count", "r0", "c0[0].v", "c0[1].v", "m0.count"}) {
          auto* param = window == nullptr ? nullptr
                                           : Pollux::AppEngine::GetObjectAs<Pollux::DataModel::IConstCaptureParam>(
                                                 window->GetSkinUI().GetSkinModel().GetObjects(), id, false);
          if (param != nullptr) std::fprintf(stderr, " %s %g", id, param->GetValue());
        }
        std::fprintf(stderr, "\n");
      }
    }
  }

 private:
  // Whether the skin shows: after a close, the host window is made again
  // when it went and the skin loads again into the same window, as the
  // editor reopens; false when it did not load.
  bool Shown() {
    if (m_window.GetHandle() != nullptr && g_host.GetHost() != nullptr) return true;
    if (Printing()) std::fprintf(stderr, "  closed; loaded again\n");
    if (!g_host.Reopen(m_window, m_skinText, kWidth, kHeight)) return false;
    m_skin = m_window.GetHandle();
    m_targets.clear();
    g_host.Pump();
    return true;
  }

  // A point of a target the byte picks, with a small offset from its
  // centre; the pointer's place when there is none.
  POINT PointOf(uint8_t pick) {
    if (m_targets.empty()) return m_pointer;
    const CTarget& target = m_targets[pick % m_targets.size()];
    const uint8_t offset = m_bytes.Next();
    // A zero is the centre; each nibble moves up to 24 pixels either way
    // (a slider's or a joystick's thumb may be at an end).
    const int dx = (((offset & 15) ^ 8) - 8) * 3;
    const int dy = (((offset >> 4) ^ 8) - 8) * 3;
    return POINT{(target.place.left + target.place.right) / 2 + dx, (target.place.top + target.place.bottom) / 2 + dy};
  }
  void MoveTo(POINT point) {
    m_pointer = point;
    Win32TestDriver::MovePointer(point);
  }

  // The pointer goes to a point of the target the next byte picks.
  void PointAt() {
    MoveTo(PointOf(m_bytes.Next()));
    g_host.Pump();
  }

  void Event(uint8_t kind) {
    using Win32TestDriver::MouseButton;
    switch (kind % 14) {
      case 0: {
        PointAt();
        const uint8_t notch = m_bytes.Next();
        Win32TestDriver::TurnWheel((notch & 1) ? WHEEL_DELTA : -WHEEL_DELTA, m_pointer);
        break;
      }
      case 1:
        PointAt();
        Win32TestDriver::ClickButton(MouseButton::Left, m_pointer);
        break;
      case 2: {
        PointAt();
        FuzzSupport::PlayKey(m_bytes.Next(), kKeys);
        break;
      }
      case 3:
        Drag();
        break;
      case 4:
        PointAt();
        break;
      case 5:
        Win32TestDriver::PressButton(MouseButton::Left, m_pointer);
        break;
      case 6:
        Win32TestDriver::ReleaseButton(MouseButton::Left, m_pointer);
        break;
      case 7:
        PointAt();
        Win32TestDriver::ClickButton(MouseButton::Left, m_pointer);
        Win32TestDriver::ClickButton(MouseButton::Left, m_pointer);
        break;
      case 8:
        PointAt();
        Win32TestDriver::ClickButton(MouseButton::Right, m_pointer);
        break;
      case 9:
        Win32TestDriver::TypeText(kTexts[m_bytes.Next() % (sizeof(kTexts) / sizeof(kTexts[0]))]);
        break;
      case 10:
        Win32TestDriver::AdvanceVirtualClock(kDelays[m_bytes.Next() % (sizeof(kDelays) / sizeof(kDelays[0]))]);
        break;
      case 11:
        Answer(m_bytes.Next());
        break;
      case 12:
        Straight(m_bytes.Next());
        break;
      default:
        Win32TestDriver::ReleaseAllKeys();
        MoveTo(POINT{kWidth + 40, kHeight + 40});
        break;
    }
  }

  // A press on a target, moves by steps, a release.
  void Drag() {
    PointAt();
    Win32TestDriver::PressButton(Win32TestDriver::MouseButton::Left, m_pointer);
    g_host.Pump();
    const uint8_t way = m_bytes.Next();
    const int steps = 1 + way % 6;
    const int dx = static_cast<int>(way >> 3 & 3) * 12 - 18;
    const int dy = static_cast<int>(way >> 5 & 3) * 12 - 18;
    for (int i = 0; i < steps; ++i) {
      MoveTo(POINT{m_pointer.x + dx, m_pointer.y + dy});
      g_host.Pump();
      CheckSkin(m_skin);
    }
    Win32TestDriver::ReleaseButton(Win32TestDriver::MouseButton::Left, m_pointer);
  }

  // The next menu, list or message box finds this answer (or, from 144
  // on, the next file dialog: a picture or a cancel), which the user may
  // take a while to give (answer / 12 % 4): the call's wait then runs the
  // skin's timers, a collection's glide among them. From 48 on, the skin
  // closes kCloseAfterMs later, inside that wait, as the editor closes
  // (answer / 48 % 3 == 1) or as the host destroys its window (2); the
  // product's own message box, which waits on the idle script, waits as
  // long.
  void Answer(uint8_t answer) {
    Win32TestDriver::ModalAnswer scripted;
    switch (answer / 48 >= 3 ? 3 : answer % 3) {
      case 0:
        scripted.kind = Win32TestDriver::ModalKind::PopupMenu;
        scripted.text = std::to_string(answer / 3 % 4);
        break;
      case 1:
        scripted.kind = Win32TestDriver::ModalKind::DropDownList;
        scripted.code = answer / 3 % 4;
        break;
      case 2:
        scripted.kind = Win32TestDriver::ModalKind::MessageBox;
        scripted.code = IDOK + answer / 3 % 3;
        break;
      default:
        scripted.kind = Win32TestDriver::ModalKind::OpenFileDialog;
        if (answer % 2 == 0) {
          scripted.text = g_host.WindowsPathOf("k.png");
        } else {
          scripted.code = -1;
        }
        break;
    }
    const uint32_t wait = kAnswerTimes[answer / 12 % 4];
    Win32TestDriver::ScriptModalAnswer(scripted, wait);
    const int close = answer / 48 % 3;
    if (Printing())
      std::fprintf(stderr, "  answer of kind %d after %u ms%s\n", static_cast<int>(scripted.kind), wait,
                   close == 0 ? "" : close == 1 ? ", the editor closes" : ", the host window goes");
    if (close == 0 || m_closes >= kMostCloses) return;
    ++m_closes;
    g_host.CloseLater(close == 1 ? FuzzSupport::CSkinHost::EClose::kEditor : FuzzSupport::CSkinHost::EClose::kHostWindow,
                      m_window, kCloseAfterMs);
    if (wait > 0) Win32TestDriver::QueueIdleAdvance(wait);
  }

  // Input a caller hands to a light widget itself, as a framework caller
  // may: a wheel notch, a key, or a press and release at its centre.
  void Straight(uint8_t pick) {
    if (m_targets.empty()) return;
    const uint8_t what = m_bytes.Next();
    const CTarget& target = m_targets[pick % m_targets.size()];
    if (target.widget == nullptr) return;
    const Pollux::Core::C2DSize size = target.widget->GetSize();
    const LPARAM centre = MAKELPARAM(size.width / 2, size.height / 2);
    switch (what % 4) {
      case 0: {
        Pollux::GUI::CWin32NativeEvent native(target.window, WM_MOUSEWHEEL, MAKEWPARAM(0, -WHEEL_DELTA), centre);
        target.widget->GetMouseTarget()->OnMouseWheel(Pollux::GUI::CWin32MouseWheelEvent(native));
        break;
      }
      case 1: {
        Pollux::GUI::CWin32NativeEvent native(target.window, WM_KEYDOWN, (what & 4) ? VK_DOWN : VK_UP, 1);
        target.widget->GetKeyboardTarget()->OnKeyDown(Pollux::GUI::CWin32KeyEvent(native));
        break;
      }
      case 2: {
        Pollux::GUI::CWin32NativeEvent native(target.window, WM_LBUTTONDOWN, MK_LBUTTON, centre);
        target.widget->GetMouseTarget()->OnLeftButtonDown(Pollux::GUI::CWin32MouseEvent(native));
        break;
      }
      default: {
        Pollux::GUI::CWin32NativeEvent native(target.window, WM_LBUTTONUP, 0, centre);
        target.widget->GetMouseTarget()->OnLeftButtonUp(Pollux::GUI::CWin32MouseEvent(native));
        break;
      }
    }
  }

  CBytes& m_bytes;
  Pollux::AppEngine::CGUISkinWindow& m_window;
  const std::string& m_skinText;
  HWND m_skin;
  std::vector<CTarget> m_targets;
  POINT m_pointer{0, 0};
  int m_closes = 0;
};

void Teardown() { g_host.Stop(); }

// A film strip of four 16 x 16 frames, a 16 x 16 picture, and the tracks of a
// horizontal and a vertical slider.
void WritePictures() {
  g_host.WritePicture("k.png", 16, 64, [](int x, int y) { return 0xFF000000u | (y * 4u << 8) | (x * 16u); });
  g_host.WritePicture("t.png", 16, 16, [](int x, int y) { return 0xFF000000u | (x * 16u << 16) | (y * 16u); });
  g_host.WritePicture("s.png", 64, 16, [](int x, int) { return 0xFF000000u | (x * 4u << 8); });
  g_host.WritePicture("v.png", 16, 64, [](int, int y) { return 0xFF000000u | (y * 4u << 16); });
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  // The product keeps caches from run to run (pictures, fonts, windows
  // classes), so nearly every run would end in a leak search that costs
  // four times the run: the search is off unless the command line asks for
  // it. Leaks are not what this target looks for. Each run covers tens of
  // thousands of features, whose frequencies the entropic schedule would
  // update at three times the cost of the run: it is off too. And inputs
  // may be as long as a skin and a script of a few dozen events from the
  // start: grown a byte at a time, they would stay four bytes long, all of
  // them the default skin, for as long as nearly every short one adds
  // features, and never reach a widget that opens a menu or a box.
  FuzzSupport::PrependFlags(argc, argv, {"-detect_leaks=0", "-entropic=0", "-len_control=0", "-max_len=96"});
  g_host.Start(kWidth, kHeight, "SkinInputFuzzHost");
  WritePictures();
  // A loop of the product's own that would wait for ever fails instead.
  Win32TestDriver::SetNeverBlocking(true);
  Win32TestDriver::SetEndlessWaitHandler([](const std::string&) {});
  std::atexit(Teardown);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 4096) return 0;
  FuzzSupport::CSkinAndScript input(data, size);
  const std::string skin = CSkinWriter(input.skin).Write(input.head);
  if (Printing()) std::fprintf(stderr, "%s\n", skin.c_str());

  Win32TestDriver::ResetModalScript();
  Win32TestDriver::SetModalCallsPump(true);
  {
    Pollux::AppEngine::CGUISkinWindow window;
    if (g_host.LoadSkin(window, skin, kWidth, kHeight)) {
      g_host.Pump();
      CScript(input.script, window, skin).Play();
    }
    g_host.CancelClose();
  }
  if (g_host.GetHost() == nullptr) g_host.MakeHostWindow();
  g_host.Pump();
  Check(!Pollux::Core::CDispatchScope::IsDispatching(), "a dispatch is left open");
  Win32TestDriver::ClearIdleScripts();
  Win32TestDriver::SetNeverBlocking(true);
  Win32TestDriver::ReleaseAllKeys();
  Win32TestDriver::ResetPointer();
  Win32TestDriver::SetModalCallsPump(false);
  Win32TestDriver::ResetModalScript();
  return 0;
}
