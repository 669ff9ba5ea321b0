// An editor that records the calls it gets, for the tests of what drives an
// editor (the plug-in instance, the host's view bridge), and keeps one number
// as its state ("zoom"; reset to 1 by a reader without it). Opening only
// takes the parent as its window; its size is the one it was made with
// (changed by writing size).
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "core/events/EventProvider.h"
#include "core/geometry/Geometry2D.h"
#include "core/serialization/DataStream.h"
#include "plugin/connections/PluginGUIConnections.h"

namespace Tests {

class CRecordingGUI : public Pollux::Audio::Plugin::IPluginGUI {
 public:
  explicit CRecordingGUI(const Pollux::Core::C2DSize& size) : size(size) {}

  void SetConnections(const Pollux::Audio::Plugin::IPluginGUIConnections* connections) override {
    calls.push_back(connections != nullptr ? "connect" : "disconnect");
    this->connections = connections;
  }
  bool Open(HWND parent) override {
    calls.push_back("open");
    window = parent;
    return parent != nullptr;
  }
  void Close() override {
    calls.push_back("close");
    window = nullptr;
  }
  void Show(bool visible) override { calls.push_back(visible ? "show" : "hide"); }
  void SetRect(const RECT& rect) override {
    calls.push_back("rect");
    this->rect = rect;
  }
  void Invalidate() override { calls.push_back("invalidate"); }
  Pollux::Core::C2DSize& GetSize(Pollux::Core::C2DSize& size) const override {
    size = this->size;
    return size;
  }
  const char* GetText() const override { return ""; }
  HWND GetNativeWindow() const override { return window; }
  Pollux::Core::IEventProvider& GetResizeEvent() override { return resized; }
  Pollux::Core::IEventProvider& GetStateChangedEvent() override { return stateChanged; }
  double GetOpacity() override { return 1.0; }
  Pollux::Core::IEventProvider& GetOpacityChangedEvent() override { return opacityChanged; }
  void DisableSkinModel() override { calls.push_back("disable"); }
  void EnableSkinModel() override { calls.push_back("enable"); }
  bool Serialize(Pollux::Serialization::IWriteDataStream& stream) const override {
    return stream.WriteInt("zoom", zoom);
  }
  bool DeSerialize(Pollux::Serialization::IReadDataStream& stream) override {
    calls.push_back("read");
    if (!stream.ReadInt("zoom", zoom)) zoom = 1;
    return true;
  }

  std::vector<std::string> calls;
  const Pollux::Audio::Plugin::IPluginGUIConnections* connections = nullptr;
  int zoom = 1;
  HWND window = nullptr;
  RECT rect{};
  Pollux::Core::C2DSize size;
  Pollux::Core::CEventProvider resized, stateChanged, opacityChanged;
};

}  // namespace Tests
