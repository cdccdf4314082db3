// MD5 through libcrypto. The library is loaded with the first digest (or by loadDigestLibrary, ahead of
// it), not with the program: only the download cache needs it. Its plain MD5 call is used where the library
// still has it: deprecated in OpenSSL 3, but the EVP interface would set up the library's providers and
// configuration for it, which holds about 2 MiB more for as long as the program runs. A library built without
// it gets EVP.
#include "engine/io/Md5.h"

#include <openssl/evp.h>

#include <memory>

#include "engine/core/Console.h"
#include "engine/core/RuntimeLibrary.h"

namespace eng {
namespace {

constexpr const char* kCryptoLibrary = "libcrypto.so.3";

// The one-shot digest of the low-level interface (declared here: its header warns of the deprecation).
using PlainMd5 = unsigned char* (*)(const unsigned char* data, size_t length, unsigned char* md);

struct CryptoApi {
  PlainMd5 plain;  // null where the library lacks it
  decltype(&::EVP_MD_CTX_new) ctxNew;
  decltype(&::EVP_MD_CTX_free) ctxFree;
  decltype(&::EVP_md5) md5;
  decltype(&::EVP_DigestInit_ex) init;
  decltype(&::EVP_DigestUpdate) update;
  decltype(&::EVP_DigestFinal_ex) final;
};

// Loaded once for the process, and kept: the API, or nothing with why in `error`.
const CryptoApi* loadCrypto(std::string& error) {
  return loadLibraryOnce<CryptoApi>(
      kCryptoLibrary, error, [](RuntimeLibrary& lib, CryptoApi& a) -> std::string {
        lib.get(a.ctxNew, "EVP_MD_CTX_new");
        lib.get(a.ctxFree, "EVP_MD_CTX_free");
        lib.get(a.md5, "EVP_md5");
        lib.get(a.init, "EVP_DigestInit_ex");
        lib.get(a.update, "EVP_DigestUpdate");
        lib.get(a.final, "EVP_DigestFinal_ex");
        if (!lib.complete()) return std::string(kCryptoLibrary) + " lacks one of the digest functions used";
        // Looked up last: the library is complete without it.
        lib.get(a.plain, "MD5");
        return "";
      });
}

}  // namespace

bool loadDigestLibrary() {
  std::string error;
  return loadCrypto(error) != nullptr;
}

std::string md5Hex(Console& console, std::string_view text) {
  std::string why;
  const CryptoApi* api = loadCrypto(why);
  if (!api) {
    console.fault("md5: digest not available (" + why + ")");
    return "";
  }
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (api->plain && api->plain(reinterpret_cast<const unsigned char*>(text.data()), text.size(), digest)) {
    length = 16;
  } else {
    const std::unique_ptr<EVP_MD_CTX, decltype(api->ctxFree)> ctx(api->ctxNew(), api->ctxFree);
    if (!ctx || api->init(ctx.get(), api->md5(), nullptr) != 1 ||
        api->update(ctx.get(), text.data(), text.size()) != 1 ||
        api->final(ctx.get(), digest, &length) != 1) {
      console.fault("md5: digest not available");
      return "";
    }
  }
  static const char hex[] = "0123456789abcdef";
  std::string out;
  out.reserve(length * 2);
  for (unsigned int i = 0; i < length; ++i) {
    out.push_back(hex[digest[i] >> 4]);
    out.push_back(hex[digest[i] & 0xf]);
  }
  return out;
}

}  // namespace eng
