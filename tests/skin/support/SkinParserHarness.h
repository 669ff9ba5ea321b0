// A skin parser with a memory log and handlers that write every element
// they receive into a trace: "<NAME a=1 b=2>" for a start (attributes in
// name order), "</NAME>" for an end.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/system/MemMessageLog.h"
#include "skin/parser/SkinParser.h"

namespace Tests {

// Gives each attribute a leading space, so the result can directly follow an element name and is
// empty when there are no attributes. Attributes read as b=2, a=1 come out as " a=1 b=2".
inline std::string DescribeAttributes(const Pollux::Containers::IConstNamedAttributes& attributes) {
  std::vector<std::pair<std::string, std::string>> pairs;
  std::unique_ptr<Pollux::Containers::IConstValueIterator<const char*>> names(attributes.CreateNamesIterator());
  std::unique_ptr<Pollux::Containers::IConstValueIterator<const char*>> values(attributes.CreateValuesIterator());
  // The two iterators move in step and only the names are tested for the end, so both must run in
  // the same order and have the same length.
  for (names->Reset(), values->Reset(); !names->IsDone(); names->Next(), values->Next()) {
    pairs.emplace_back(names->GetValue(), values->GetValue());
  }
  std::sort(pairs.begin(), pairs.end());
  std::string text;
  for (const auto& pair : pairs) text += " " + pair.first + "=" + pair.second;
  return text;
}

// Writes the element to the trace before running the action, so an element whose action returns
// false is still traced. The trace is borrowed and must outlive any call to Execute.
class CTraceStart : public Pollux::AppEngine::CSkinParser::StartCommand {
 public:
  using Action = std::function<bool(const Pollux::Containers::IConstNamedAttributes&)>;
  CTraceStart(std::string name, std::vector<std::string>* trace, Action action)
      : m_name(std::move(name)), m_trace(trace), m_action(std::move(action)) {}
  bool Execute(const Pollux::Containers::IConstNamedAttributes& attributes) override {
    m_trace->push_back("<" + m_name + DescribeAttributes(attributes) + ">");
    // Without an action the handler reports success; otherwise the action's result goes back to
    // the parser.
    return m_action ? m_action(attributes) : true;
  }

 private:
  std::string m_name;
  std::vector<std::string>* m_trace;
  Action m_action;
};

// The counterpart for end elements, with the same order of trace first and action second; it
// writes the name alone, as an end has no attributes.
class CTraceEnd : public Pollux::AppEngine::CSkinParser::EndCommand {
 public:
  using Action = std::function<bool()>;
  CTraceEnd(std::string name, std::vector<std::string>* trace, Action action)
      : m_name(std::move(name)), m_trace(trace), m_action(std::move(action)) {}
  bool Execute() override {
    m_trace->push_back("</" + m_name + ">");
    return m_action ? m_action() : true;
  }

 private:
  std::string m_name;
  std::vector<std::string>* m_trace;
  Action m_action;
};

class SkinParserHarness : public ::testing::Test {
 protected:
  // Traces the elements of the given names.
  void Handle(std::initializer_list<const char*> names) {
    for (const char* name : names) {
      // The nullptr becomes an empty std::function, which Execute takes as success.
      parser.AddStartElementHandler(name, new CTraceStart(name, &trace, nullptr));
      parser.AddEndElementHandler(name, new CTraceEnd(name, &trace, nullptr));
    }
  }
  // Registers the start only; the end of the element is not traced unless HandleEnd or Handle is
  // called for it too.
  void HandleStart(const char* name, CTraceStart::Action action) {
    parser.AddStartElementHandler(name, new CTraceStart(name, &trace, std::move(action)));
  }
  void HandleEnd(const char* name, CTraceEnd::Action action) {
    parser.AddEndElementHandler(name, new CTraceEnd(name, &trace, std::move(action)));
  }

  // The trace is not cleared here, so a second parse in one test adds to the events of the first.
  bool Parse(const std::string& xml) { return parser.ParseText(xml.c_str()); }

  std::string Trace() const {
    std::string text;
    // The separator is left out only while the text is empty: "<A x=1>" and "</A>" give "<A x=1>
    // </A>".
    for (const auto& event : trace) text += (text.empty() ? "" : " ") + event;
    return text;
  }

  // The texts of the log entries of one type, in order.
  std::vector<std::string> Messages(int type) const {
    std::vector<std::string> texts;
    for (const auto& entry : log.GetEntries()) {
      if (entry.type == type) texts.push_back(entry.text.GetCString());
    }
    return texts;
  }
  std::vector<std::string> Errors() const { return Messages(Pollux::Core::IMessageLog::kError); }
  std::vector<std::string> Warnings() const { return Messages(Pollux::Core::IMessageLog::kWarning); }

  // Declared before the parser, which is given its address, so that the log is built first and
  // destroyed after it.
  Pollux::CoreUtilities::CMemMessageLog log;
  Pollux::AppEngine::CSkinParser parser{&log};
  std::vector<std::string> trace;
};

}  // namespace Tests
