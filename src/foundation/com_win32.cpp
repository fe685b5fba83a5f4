/*
 * Binds the seven COM functions once per process, all or none, and ComApartment joins the calling
 * thread to COM, pairing each successful CoInitializeEx with CoUninitialize in its destructor.
 */
#include "foundation/com_win32.h"

#include "foundation/bind_by_name_win32.h"

namespace keypad {

namespace {

ComFunctions BindCom() {
  ComFunctions c{};
  const bool all = FindSystemFunction(&c.initialize, "ole32.dll", "CoInitializeEx") &&
                   FindSystemFunction(&c.uninitialize, "ole32.dll", "CoUninitialize") &&
                   FindSystemFunction(&c.create_instance, "ole32.dll", "CoCreateInstance") &&
                   FindSystemFunction(&c.variant_init, "oleaut32.dll", "VariantInit") &&
                   FindSystemFunction(&c.variant_clear, "oleaut32.dll", "VariantClear") &&
                   FindSystemFunction(&c.alloc_string, "oleaut32.dll", "SysAllocStringLen") &&
                   FindSystemFunction(&c.free_string, "oleaut32.dll", "SysFreeString");
  // A partial set is dropped, so a null initialize means every member is null and ComApartment
  // need test that one alone.
  return all ? c : ComFunctions{};
}

}  // namespace

const ComFunctions& Com32() {
  static const ComFunctions functions = BindCom();
  return functions;
}

ComApartment::ComApartment() {
  const ComFunctions& com = Com32();
  if (!com.initialize) return;
  // S_FALSE, COM already set up on this thread, also counts as success and must be balanced too.
  const HRESULT result = com.initialize(nullptr, COINIT_APARTMENTTHREADED);
  // Already a multi-threaded apartment: COM is there all the same, and this
  // call took nothing that needs giving back.
  uninitialize_ = SUCCEEDED(result);
  ok_ = SUCCEEDED(result) || result == RPC_E_CHANGED_MODE;
}

ComApartment::~ComApartment() {
  if (uninitialize_) Com32().uninitialize();
}

}  // namespace keypad
