/*
 * Checks how COM is started and ended on a thread and which objects CoCreateInstance can make.
 * Each test initialises COM itself and balances its successful calls with CoUninitialize, so that
 * no state is left for the next test on this thread. The imaging factory is the one class asked
 * for with success; the other requests are checked for the exact error and, in several places, for
 * a cleared output pointer.
 */
#include <objbase.h>
#include <wincodec.h>

#include <gtest/gtest.h>

#include <thread>

namespace {

HRESULT MakeFactory(IUnknown** factory, REFIID id = IID_IWICImagingFactory) {
  return CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, id,
                          reinterpret_cast<void**>(factory));
}

}  // namespace

TEST(Com, TheImagingFactoryNeedsComOnTheCallingThread) {
  // Starts as a non-null value, so that the check below proves that the failed call cleared it.
  IUnknown* factory = reinterpret_cast<IUnknown*>(&factory);
  EXPECT_EQ(MakeFactory(&factory), CO_E_NOTINITIALIZED);
  EXPECT_EQ(factory, nullptr);

  ASSERT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), S_OK);
  // S_FALSE is a success and needs its own CoUninitialize, while the refused change of mode below
  // does not. Two calls to CoUninitialize therefore end COM here.
  EXPECT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE), S_FALSE);
  EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), RPC_E_CHANGED_MODE);
  ASSERT_EQ(MakeFactory(&factory), S_OK);
  ASSERT_NE(factory, nullptr);
  factory->Release();

  // Another thread has not initialised COM.
  HRESULT elsewhere = S_OK;
  // The join makes the thread's result ready before it is read below.
  std::thread([&] {
    IUnknown* other = nullptr;
    elsewhere = MakeFactory(&other);
  }).join();
  EXPECT_EQ(elsewhere, CO_E_NOTINITIALIZED);

  // Each success is undone by one CoUninitialize.
  CoUninitialize();
  ASSERT_EQ(MakeFactory(&factory), S_OK);
  factory->Release();
  CoUninitialize();
  EXPECT_EQ(MakeFactory(&factory), CO_E_NOTINITIALIZED);
  EXPECT_EQ(CoInitializeEx(reinterpret_cast<void*>(1), COINIT_APARTMENTTHREADED), E_INVALIDARG);
  EXPECT_EQ(CoInitializeEx(nullptr, 0x100), E_INVALIDARG);
}

TEST(Com, OnlyTheImagingFactoryIsRegistered) {
  ASSERT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
  const CLSID anything = {0x12345678, 0x1234, 0x1234, {1, 2, 3, 4, 5, 6, 7, 8}};
  void* object = &object;
  EXPECT_EQ(CoCreateInstance(anything, nullptr, CLSCTX_INPROC_SERVER, anything, &object), REGDB_E_CLASSNOTREG);
  EXPECT_EQ(object, nullptr);
  EXPECT_EQ(CoCreateInstance(anything, nullptr, CLSCTX_INPROC_SERVER, anything, nullptr), E_POINTER);
  // The class is offered in-process only, so asking for a local server finds nothing registered.
  EXPECT_EQ(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_LOCAL_SERVER, IID_IWICImagingFactory, &object),
            REGDB_E_CLASSNOTREG);

  IUnknown* outer = nullptr;
  ASSERT_EQ(MakeFactory(&outer, IID_IUnknown), S_OK);
  // An outer object asks for aggregation, which the factory refuses although class and interface
  // are right.
  EXPECT_EQ(CoCreateInstance(CLSID_WICImagingFactory, outer, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory, &object),
            CLASS_E_NOAGGREGATION);
  EXPECT_EQ(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, anything, &object),
            E_NOINTERFACE);
  EXPECT_EQ(object, nullptr);

  // The IUnknown answered is the factory.
  IWICImagingFactory* factory = nullptr;
  ASSERT_EQ(outer->QueryInterface(IID_IWICImagingFactory, reinterpret_cast<void**>(&factory)), S_OK);
  EXPECT_EQ(static_cast<IUnknown*>(factory), outer);
  // The creation and the QueryInterface each hold one reference to the same object, so the
  // releases leave 1 and then 0.
  EXPECT_EQ(factory->Release(), 1u);
  EXPECT_EQ(outer->Release(), 0u);
  CoUninitialize();
}
