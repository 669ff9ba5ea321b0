/*
 * Checks that registered classes can be created by id and that the algorithm function classes are
 * among them. The first test hands a callback to a walk over the registrations, and the second
 * looks up known pairs of class and interface id in the list of registrations.
 */
#include "core/serialization/ObjectFactory.h"
#include "dsp/algorithms/FilterCascadeGainResponse.h"
#include "dsp/algorithms/FrequencyResponses.h"
#include "dsp/algorithms/TodBFunction.h"
#include "dsp/filters/DynamicPropertyValue.h"
#include "tests/support/RegistrationsWalk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>

using namespace Pollux::Audio::DSP::Algorithm;
using Pollux::DataModel::Objects::IDynamicPropertyValue;
using Pollux::Math::IFunction;
using Pollux::Runtime::TStaticFactory;

// Every class the DSP library and the libraries below it register, the
// algorithm library's function classes among them.
TEST(Registrations, EveryRegisteredClassAnswersWithAWorkingObject) {
  Tests::CheckEveryRegistration([](const std::string& classId, const std::string& interfaceId, void* object) {
    // The interface id has to be compared before the cast below, because a void pointer carries no
    // type. False reports that this callback did not handle the object.
    if (interfaceId != IDynamicPropertyValue::InterfaceId()) return false;
    Tests::CheckCreatedObject(classId, static_cast<IDynamicPropertyValue*>(object),
                              [](IDynamicPropertyValue& value, double) { value.Equals(value); });
    return true;
  });
}

TEST(Registrations, AlgorithmFunctionClassesAreRegisteredAtStartUp) {
  const std::pair<const char*, bool> classes[] = {
      {CFilterCascadeGainResponse::ClassId(), TStaticFactory<CFilterCascadeGainResponse, IFunction>::registered},
      {CBiquadGain::ClassId(), TStaticFactory<CBiquadGain, IFunction>::registered},
      {CBiquadPhaseShift::ClassId(), TStaticFactory<CBiquadPhaseShift, IFunction>::registered},
      {CMonoQuadGain::ClassId(), TStaticFactory<CMonoQuadGain, IFunction>::registered},
      {CMonoQuadPhaseShift::ClassId(), TStaticFactory<CMonoQuadPhaseShift, IFunction>::registered},
      {CTodBFunction::ClassId(), TStaticFactory<CTodBFunction, IFunction>::registered},
  };
  // An entry must match in both ids, so a class registered under another interface would not
  // count.
  const Tests::CRegistrations registered = Tests::Registrations();
  for (const auto& c : classes) {
    EXPECT_TRUE(c.second) << c.first;
    // Built from strings so that find compares the text of the ids and not their addresses.
    const std::pair<std::string, std::string> pair(c.first, IFunction::InterfaceId());
    EXPECT_NE(std::find(registered.begin(), registered.end(), pair), registered.end()) << c.first;
  }
}
