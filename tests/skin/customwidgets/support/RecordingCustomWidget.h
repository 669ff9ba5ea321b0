// A custom widget, its view and its factory that write what the skin engine
// asks of them into one journal, for the wrapper and the builder tests.
#pragma once

#include <windows.h>

#include <string>
#include <utility>
#include <vector>

#include "skin/actions/CustomActions.h"

namespace CustomWidgetTest {

using Pollux::AppEngine::IAppGuiConnect;
using Pollux::AppEngine::IAppGuiNotifier;
using Pollux::AppEngine::ICustomWidget;
using Pollux::AppEngine::ICustomWidgetFactory;
using Pollux::AppEngine::ICustomWidgetView;

struct CJournal {
  std::vector<std::string> entries;
  int widgetsAlive = 0;
  int factoriesAlive = 0;
  // The device context the view last drew into.
  HDC drawnInto = nullptr;
  void Add(std::string entry) { entries.push_back(std::move(entry)); }
  // The entries of the widget's life: connections, disconnections and the
  // destruction, without what its view was asked.
  std::vector<std::string> Life() const {
    std::vector<std::string> found;
    for (const auto& entry : entries) {
      if (entry.rfind("connect", 0) == 0 || entry == "disconnect" || entry == "destroyed") found.push_back(entry);
    }
    return found;
  }
  // The entries that begin with prefix.
  std::vector<std::string> Starting(const std::string& prefix) const {
    std::vector<std::string> found;
    for (const auto& entry : entries) {
      if (entry.compare(0, prefix.size(), prefix) == 0) found.push_back(entry);
    }
    return found;
  }
};

class CRecordingView : public ICustomWidgetView {
 public:
  CRecordingView(CJournal& journal, int width, int height) : m_journal(journal), m_width(width), m_height(height) {}
  int GetWidth() const override { return m_width; }
  int GetHeight() const override { return m_height; }
  void SetWidth(int width) override { m_journal.Add("width " + std::to_string(width)); }
  void SetHeight(int height) override { m_journal.Add("height " + std::to_string(height)); }
  void Draw(HDC dc) override {
    m_journal.drawnInto = dc;
    m_journal.Add("draw");
  }
  bool IsTransparent() const override { return transparent; }
  // Hit left of x = 10.
  bool HitTest(int x, int y) const override {
    m_journal.Add("hit " + std::to_string(x) + "," + std::to_string(y));
    return x < 10;
  }

  bool transparent = false;

 private:
  CJournal& m_journal;
  int m_width;
  int m_height;
};

// Asks for the object named needs when it connects (nothing for an empty
// name) and keeps the notifier; "connect found x", "connect missing x",
// with " logged" when it had a log.
class CRecordingWidget : public ICustomWidget {
 public:
  CRecordingWidget(CJournal& journal, std::string needs, bool withView, int width, int height, bool interactive)
      : m_journal(journal),
        m_needs(std::move(needs)),
        m_view(journal, width, height),
        m_withView(withView),
        m_interactive(interactive) {
    ++m_journal.widgetsAlive;
  }
  ~CRecordingWidget() override {
    --m_journal.widgetsAlive;
    m_journal.Add("destroyed");
  }
  Pollux::Core::IMessageLog* SetMessageLog(Pollux::Core::IMessageLog* log) override {
    std::swap(log, m_log);
    return log;
  }
  bool Connect(IAppGuiConnect& gui) override {
    notifier = gui.GetNotifier();
    logAtConnect = m_log;
    const bool found = m_needs.empty() || gui.GetObject(m_needs.c_str()) != nullptr;
    m_journal.Add(std::string(found ? "connect found " : "connect missing ") + m_needs +
                  (m_log != nullptr ? " logged" : ""));
    return found;
  }
  void Disconnect() override { m_journal.Add("disconnect"); }
  ICustomWidgetView* GetView() override { return m_withView ? &m_view : nullptr; }
  bool IsInteractive() const override { return m_interactive; }

  CRecordingView& View() { return m_view; }
  IAppGuiNotifier* notifier = nullptr;
  Pollux::Core::IMessageLog* logAtConnect = nullptr;
  Pollux::Core::IMessageLog* GetLog() const { return m_log; }

 private:
  CJournal& m_journal;
  std::string m_needs;
  CRecordingView m_view;
  bool m_withView;
  bool m_interactive;
  Pollux::Core::IMessageLog* m_log = nullptr;
};

// Makes a widget from the element's attributes: "needs", "no_view",
// "natural_width" and "natural_height" (default 30 x 20), "interactive"
// ("true"); none with "refuse", or with "refuse_build" after its first
// widget (the pre-parse's).
class CRecordingFactory : public ICustomWidgetFactory {
 public:
  explicit CRecordingFactory(CJournal& journal) : m_journal(journal) { ++m_journal.factoriesAlive; }
  ~CRecordingFactory() override { --m_journal.factoriesAlive; }
  Pollux::Core::IMessageLog* SetMessageLog(Pollux::Core::IMessageLog* log) override { return log; }
  ICustomWidget* CreateWidget(const Pollux::Containers::IConstNamedAttributes& attributes) override {
    ++created;
    if (attributes.GetAttribute("refuse") != nullptr) return nullptr;
    if (attributes.GetAttribute("refuse_build") != nullptr && created > 1) return nullptr;
    const char* needs = attributes.GetAttribute("needs");
    const char* width = attributes.GetAttribute("natural_width");
    const char* height = attributes.GetAttribute("natural_height");
    const char* interactive = attributes.GetAttribute("interactive");
    auto* widget =
        new CRecordingWidget(m_journal, needs != nullptr ? needs : "", attributes.GetAttribute("no_view") == nullptr,
                             width != nullptr ? std::stoi(width) : 30, height != nullptr ? std::stoi(height) : 20,
                             interactive != nullptr && std::string(interactive) == "true");
    widgets.push_back(widget);
    return widget;
  }

  int created = 0;
  // Every widget made, in order (the probes of a pre-parse are gone).
  std::vector<CRecordingWidget*> widgets;

 private:
  CJournal& m_journal;
};

}  // namespace CustomWidgetTest
