/*
 * Joins one game and one local service on a common clock. Requests leave through the service's
 * transport, and the end of a frame moves the service on by one frame's time, so answers arrive
 * while a test runs frames. Tests therefore prepare the service first, then Settle or Refresh, and
 * then look.
 */
#pragma once

#include "backend/account/account_manager.h"
#include "backend/holders/data_holders.h"
#include "support/engine/test_app.h"
#include "support/service/local_service.h"

namespace tovake::BackendModule {

// The holders' fillers, connected to a service on which "ann" has an account.
class BackendTest : public testing::Test {
 protected:
  explicit BackendTest(LocalService::Trust trust = LocalService::Trust::Scenes) : local(":memory:", 1, trust) {
    app.Provide<HttpTransport>(local.MakeTransport());
    app.Phase(FramePhase::EndOfFrame).Subscribe(Owner::WholeRun(), [this] { local.Advance(kTestFrameSeconds); });
    app.Spawn("extends: templates/backend/data_holders");
  }

  void SignIn(const std::string& customId = "ann") {
    BackendAccountManager::LoginWithCustomId(customId);
    Settle();
  }

  void Settle() { app.RunFrames(8); }

  // Replaces the whole set, so breaking a second operation mends the first.
  void Break(const std::string& operation) {
    local.failingOperations = {operation};
    app.ExpectError("Out of order.");
  }

  template <class Holder>
  static Holder& Load(const std::string& name) {
    return *Resources::Load<Holder>("DataHolders/" + name);
  }

  template <class Data>
  const Data& Refresh(RuntimeDataHolder<Data>& holder) {
    holder.RefreshData();
    Settle();
    EXPECT_TRUE(holder.isDataValid);
    return holder.currentData;
  }

  // The order matters: ann signs in on local during construction, and app, which holds its
  // transport, is destroyed before it.
  LocalService local;
  Caller ann = local.SignIn("ann");
  TestApp app;
  Application::Scope scope{app};
};

}  // namespace tovake::BackendModule
