// EncryptingStream and DecryptingStream: standard iostreams over the game's cipher.
//
// They are std::ostream / std::istream so that any serialiser writing to a stream (the
// object-graph archive, plain text) can write through the cipher without an intermediate
// buffer of the whole content. Each keeps its own libcrypto context and a 64 KiB chunk buffer:
// small writes are gathered into the chunk (one virtual call per write, never per byte), large
// writes and reads are ciphered straight between the caller's memory and the chunk that goes
// to or comes from the inner stream, so a large buffer crosses memory once.
//
// Errors: both streams are created with exceptions(badbit), so a CipherError (or the inner
// stream's own exception) propagates out of the write or read that hit it rather than being
// turned into a silent bad state.
//
// Made by Encryptor::EncryptionStream / DecryptionStream or constructed directly. Neither is
// copyable or movable (the stream points at its own buffer); return them by value from a
// function (guaranteed elision) or hold them in a std::unique_ptr.
#pragma once

#include <cstddef>
#include <istream>
#include <memory>
#include <ostream>
#include <streambuf>

struct evp_cipher_st;
struct evp_cipher_ctx_st;

namespace ObscureEncryption {

class Encryptor;

namespace detail {

inline constexpr std::size_t kCipherChunk = 64 * 1024;

struct CipherContextDeleter {
  void operator()(evp_cipher_ctx_st* context) const noexcept;
};
using CipherContext = std::unique_ptr<evp_cipher_ctx_st, CipherContextDeleter>;

class EncryptingBuffer final : public std::streambuf {
 public:
  EncryptingBuffer(const Encryptor& encryptor, std::ostream& inner);
  // Encrypts what is pending, writes the final padded block, flushes the inner stream.
  // Refuses (CipherError) after an earlier failure, so a failed write never gains a valid end.
  void Finish();
  bool Finished() const { return finished_; }

 protected:
  int_type overflow(int_type ch) override;
  std::streamsize xsputn(const char_type* data, std::streamsize count) override;
  int sync() override;

 private:
  void EncryptPending();
  void Encrypt(const char* data, std::size_t size);
  void WriteOut(int size);
  void EnsureWritable() const;

  std::ostream& inner_;
  CipherContext context_;
  std::unique_ptr<char[]> plain_;            // the put area, kCipherChunk bytes
  std::unique_ptr<unsigned char[]> cipher_;  // kCipherChunk + one block
  bool failed_ = false;
  bool finished_ = false;
};

class DecryptingBuffer final : public std::streambuf {
 public:
  DecryptingBuffer(const Encryptor& encryptor, std::istream& inner);
  // Reads and discards the rest of the ciphertext and checks its padding; throws CipherError
  // now, and on every later call, when the stream does not decrypt.
  void Finish();

 protected:
  int_type underflow() override;
  std::streamsize xsgetn(char_type* data, std::streamsize count) override;

 private:
  bool Refill();
  std::size_t DecryptChunkInto(unsigned char* out);
  std::size_t ReadInner();
  std::size_t Final(unsigned char* out);
  [[noreturn]] void Abort(const char* message);

  std::istream& inner_;
  CipherContext context_;
  std::unique_ptr<unsigned char[]> cipherIn_;  // kCipherChunk bytes read from the inner stream
  std::unique_ptr<char[]> plain_;              // the get area, kCipherChunk + one block
  bool finished_ = false;                      // no more ciphertext will be read
  bool failed_ = false;                        // the stream did not decrypt
};

}  // namespace detail

class EncryptingStream : public std::ostream {
 public:
  // Expects: `inner` outlives this stream. Thread: one thread at a time.
  EncryptingStream(const Encryptor& encryptor, std::ostream& inner);
  EncryptingStream(const EncryptingStream&) = delete;
  EncryptingStream& operator=(const EncryptingStream&) = delete;

  // Writes the final padded block and flushes the inner stream; the caller closes the inner
  // stream afterwards. Idempotent. Throws CipherError (or the inner stream's exception) when
  // writing fails or when an earlier write failed; the final block is then not written.
  void Close();
  bool IsClosed() const { return buffer_.Finished(); }

 private:
  detail::EncryptingBuffer buffer_;
};

class DecryptingStream : public std::istream {
 public:
  // Expects: `inner` is positioned at the first ciphertext byte and outlives this stream.
  DecryptingStream(const Encryptor& encryptor, std::istream& inner);
  DecryptingStream(const DecryptingStream&) = delete;
  DecryptingStream& operator=(const DecryptingStream&) = delete;

  // Consumes the rest of the ciphertext and checks the padding; throws CipherError when the
  // stream does not decrypt. Idempotent. Destroying the stream without Close() checks nothing.
  void Close();

 private:
  detail::DecryptingBuffer buffer_;
};

}  // namespace ObscureEncryption
