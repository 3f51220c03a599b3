#pragma once
#include <objbase.h>
#include <shlobj.h>
#include <windows.h>

#include <string>

#include "common/win/unique_handle.h"

// A shortcut file read back through the shell's own link object, as the shell
// reads it when the user opens it.

// COM for the calling thread while it lives, in a single-threaded apartment.
class ComApartment {
  public:
    ComApartment() : started_(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {}
    ~ComApartment() {
        if (started_) CoUninitialize();
    }
    ComApartment(const ComApartment&) = delete;
    ComApartment& operator=(const ComApartment&) = delete;

  private:
    bool started_;
};

// The link object (IShellLinkA or IShellLinkW) with the file loaded; empty when
// either fails. COM must be started on the calling thread.
template <typename Link>
ComPtr<Link> LoadShellLink(const std::wstring& file) {
    Link* rawLink = nullptr;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, __uuidof(Link),
                                reinterpret_cast<void**>(&rawLink)))) {
        return {};
    }
    ComPtr<Link> link(rawLink);
    IPersistFile* rawFile = nullptr;
    link.get()->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&rawFile));
    ComPtr<IPersistFile> persist(rawFile);
    if (!persist || FAILED(persist.get()->Load(file.c_str(), STGM_READ))) return {};
    return link;
}
