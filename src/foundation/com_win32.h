// COM and its automation types, taken from the system folder at their first
// use rather than imported: only the help link and the Task Scheduler need
// them, and loading ole32 and oleaut32 (with rpcrt4 and combase behind them)
// at every start delayed the keypad's window for nothing.
#pragma once

// clang-format off
#include <windows.h>
#include <objbase.h>
#include <oleauto.h>
// clang-format on

#include <string>

namespace keypad {

// Null members: COM cannot be had, and nothing that needs it is done.
struct ComFunctions {
  decltype(&::CoInitializeEx) initialize;
  decltype(&::CoUninitialize) uninitialize;
  decltype(&::CoCreateInstance) create_instance;
  decltype(&::VariantInit) variant_init;
  decltype(&::VariantClear) variant_clear;
  decltype(&::SysAllocStringLen) alloc_string;
  decltype(&::SysFreeString) free_string;
};

// Bound on the first thread that needs them; later ones only read.
const ComFunctions& Com32();

// A COM interface pointer released when it goes.
template <typename Interface>
class Com {
 public:
  Com() = default;
  Com(const Com&) = delete;
  Com& operator=(const Com&) = delete;
  ~Com() {
    if (p_) p_->Release();
  }
  Interface* operator->() const { return p_; }
  Interface* get() const { return p_; }
  Interface** Out() { return &p_; }
  void** OutVoid() { return reinterpret_cast<void**>(&p_); }
  explicit operator bool() const { return p_ != nullptr; }

 private:
  Interface* p_ = nullptr;
};

class Variant {
 public:
  Variant() { Com32().variant_init(&v_); }
  explicit Variant(long number) : Variant() {
    v_.vt = VT_I4;
    v_.lVal = number;
  }
  Variant(const Variant&) = delete;
  Variant& operator=(const Variant&) = delete;
  ~Variant() { Com32().variant_clear(&v_); }
  VARIANT& get() { return v_; }

 private:
  VARIANT v_;
};

// A BSTR made from a text, freed when it goes; null where it could not be made.
class Bstr {
 public:
  explicit Bstr(const std::wstring& text)
      : b_(Com32().alloc_string(text.data(), static_cast<UINT>(text.size()))) {}
  Bstr() = default;
  Bstr(const Bstr&) = delete;
  Bstr& operator=(const Bstr&) = delete;
  ~Bstr() {
    if (b_) Com32().free_string(b_);
  }
  BSTR get() const { return b_; }
  BSTR* Out() { return &b_; }
  // The text a getter gave back ("" for none), up to its first null.
  std::wstring text() const { return b_ ? std::wstring(b_) : std::wstring(); }

 private:
  BSTR b_ = nullptr;
};

// COM for the calling thread as a single-threaded apartment, for as long as
// it lives. ok() false: COM cannot be had here.
class ComApartment {
 public:
  ComApartment();
  ~ComApartment();
  ComApartment(const ComApartment&) = delete;
  ComApartment& operator=(const ComApartment&) = delete;
  bool ok() const { return ok_; }

 private:
  bool ok_ = false;
  bool uninitialize_ = false;
};

}  // namespace keypad
