/*
 * Performs keyring calls one at a time on a worker thread, in the order they were queued. A
 * request moves from pending to finished under the mutex, and Poll then runs its callback on the
 * thread that calls Poll.
 */
#include "platform/desktop/device/keyring.h"

#include <libsecret/secret.h>

#include "platform/scene/log.h"

namespace tovake {
namespace {

constexpr std::chrono::seconds kShutdownGrace{2};

const SecretSchema kSchema = {
    "org.tovake.Secret",
    SECRET_SCHEMA_NONE,
    {{"profile", SECRET_SCHEMA_ATTRIBUTE_STRING}, {"name", SECRET_SCHEMA_ATTRIBUTE_STRING}},
};

}  // namespace

// The worker is the last member declared, so the thread starts when all that Work uses exists.
Keyring::Keyring(std::string profile)
    : profile(std::move(profile)), cancellable(g_cancellable_new()), worker(&Keyring::Work, this) {}

Keyring::~Keyring() {
  {
    std::unique_lock lock(mutex);
    // A request leaves pending only after it was performed, so an empty queue means that no write
    // is still under way.
    changed.wait_for(lock, kShutdownGrace, [this] { return pending.empty(); });
    stopping = true;
  }
  changed.notify_all();
  // Makes a call that is blocked, perhaps on a prompt, return early; otherwise the join could wait
  // without end.
  g_cancellable_cancel(cancellable);
  worker.join();
  g_object_unref(cancellable);
}

void Keyring::Read(std::string name, std::function<void(std::string)> done) {
  Enqueue({.kind = Request::Kind::Read, .name = std::move(name), .done = std::move(done)});
}

void Keyring::Write(std::string name, std::string secret) {
  Enqueue({.kind = Request::Kind::Write, .name = std::move(name), .secret = std::move(secret)});
}

void Keyring::Delete(std::string name) { Enqueue({.kind = Request::Kind::Delete, .name = std::move(name)}); }

void Keyring::Poll() {
  std::vector<Request> answered;
  {
    const std::lock_guard lock(mutex);
    // Callbacks run after the lock is released, since one that queues another request would lock
    // the same mutex again.
    answered.swap(finished);
  }
  for (Request& request : answered) {
    if (!request.error.empty()) LogWarning("No keyring: {} is kept for this run only. {}", request.name, request.error);
    if (request.done) request.done(std::move(request.secret));
  }
}

void Keyring::Enqueue(Request request) {
  const std::lock_guard lock(mutex);
  pending.push_back(std::move(request));
  changed.notify_all();
}

void Keyring::Work() {
  std::unique_lock lock(mutex);
  while (true) {
    changed.wait(lock, [this] { return stopping || !pending.empty(); });
    if (stopping) return;
    // The reference survives the unlocked stretch: push_back on a deque leaves references valid,
    // and only this thread pops.
    Request& request = pending.front();
    lock.unlock();
    Perform(request);
    lock.lock();
    finished.push_back(std::move(request));
    pending.pop_front();
    changed.notify_all();
  }
}

void Keyring::Perform(Request& request) const {
  GHashTable* key =
      secret_attributes_build(&kSchema, "profile", profile.c_str(), "name", request.name.c_str(), nullptr);
  GError* error = nullptr;
  switch (request.kind) {
    case Request::Kind::Read:
      // A missing secret gives null without an error, so the reader gets an empty text and nothing
      // is logged.
      if (gchar* secret = secret_password_lookupv_sync(&kSchema, key, cancellable, &error)) {
        request.secret = secret;
        secret_password_free(secret);
      }
      break;
    case Request::Kind::Write:
      secret_password_storev_sync(&kSchema, key, SECRET_COLLECTION_DEFAULT, ("Tovake " + request.name).c_str(),
                                  request.secret.c_str(), cancellable, &error);
      break;
    case Request::Kind::Delete: secret_password_clearv_sync(&kSchema, key, cancellable, &error); break;
  }
  if (error) request.error = error->message;
  g_clear_error(&error);
  g_hash_table_unref(key);
}

}  // namespace tovake
