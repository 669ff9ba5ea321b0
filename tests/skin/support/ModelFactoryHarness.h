// A skin model with its parser, log and model factory, and helpers that
// read what a parse left behind.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/system/MemMessageLog.h"
#include "skin/factory/SkinModelFactory.h"
#include "skin/model/ObjectLookup.h"
#include "skin/model/SkinModel.h"
#include "skin/parser/SkinParser.h"
#include "tests/support/ManualTimerProvider.h"

namespace Tests {

class CModelFactoryHarness {
 public:
  CModelFactoryHarness()
      : parser(&log), model(&timers, nullptr, &log), factory(&log, &parser, &model, nullptr, nullptr) {}

  // The texts of the logged messages of one type (-1: every type).
  std::vector<std::string> Messages(int type = -1) const {
    std::vector<std::string> texts;
    for (const auto& entry : log.GetEntries()) {
      if (type < 0 || entry.type == type) texts.push_back(entry.text.GetCString());
    }
    return texts;
  }
  bool Logged(const std::string& text) const {
    for (const auto& message : Messages()) {
      if (message == text) return true;
    }
    return false;
  }

  template <class I>
  I* Find(const char* id) {
    return Pollux::AppEngine::GetObjectAs<I>(model.GetObjects(), id, false);
  }
  bool Has(const char* id) const { return model.GetObjects().GetObject(id) != nullptr; }

  Pollux::CoreUtilities::CMemMessageLog log;
  Pollux::Testing::CManualTimerProvider timers;
  Pollux::AppEngine::CSkinParser parser;
  Pollux::AppEngine::CSkinModel model;
  Pollux::AppEngine::CSkinModelFactory factory;
};

}  // namespace Tests
