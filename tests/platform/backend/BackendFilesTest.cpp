/*
 * Takes files through their whole life: open an upload slot, put the bytes over HTTP to its
 * address, finalize, list, and download. The backend calls and the plain HTTP calls both answer
 * through the main-thread queue, so the helpers of the test class pump until the answer is there
 * and then return it as a value. A file is listed only after it is finalized, and one name can
 * have one open upload at a time until that is finalized, aborted or expired.
 */
#include "BackendFixture.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>

class BackendFilesTest : public BackendTest {
 protected:
  // An empty list means the call was refused; the reason is copied out if the caller passed a
  // place for it. The helpers use EXPECT because a fatal ASSERT cannot be used in a function that
  // returns a value.
  std::vector<FileUploadSlot> Initiate(const EntityKey& me, const std::string& name, ServiceError* error = nullptr) {
    Reply<std::vector<FileUploadSlot>> r;
    backend->InitiateFileUploads(me, {name}, r.Ok(), r.Failed());
    EXPECT_TRUE(PumpUntil([&] { return r.Done(); }));
    if (error && r.error) *error = *r.error;
    return r.value.value_or(std::vector<FileUploadSlot>{});
  }
  // No value means the upload succeeded.
  std::optional<ServiceError> Put(const std::string& url, const std::string& bytes) {
    DoneReply r;
    PlainHttp::Put(url, bytes, r.OkDone(), r.Failed());
    EXPECT_TRUE(PumpUntil([&] { return r.Done(); }));
    return r.error;
  }
  Reply<std::string> Get(const std::string& url) {
    Reply<std::string> r;
    PlainHttp::Get(url, r.Ok(), r.Failed());
    EXPECT_TRUE(PumpUntil([&] { return r.Done(); }));
    // The callbacks write to the local r, so the copy returned is complete only because the wait
    // comes first.
    return r;
  }
  Reply<FileListResult> Finalize(const EntityKey& me, const std::string& name) {
    Reply<FileListResult> r;
    backend->FinalizeFileUploads(me, {name}, r.Ok(), r.Failed());
    EXPECT_TRUE(PumpUntil([&] { return r.Done(); }));
    return r;
  }
  FileListResult List(const EntityKey& who) {
    Reply<FileListResult> r;
    backend->ListFiles(who, r.Ok(), r.Failed());
    EXPECT_TRUE(PumpUntil([&] { return r.Done(); }));
    EXPECT_TRUE(r.value.has_value());
    return r.value.value_or(FileListResult{});
  }
};

TEST_F(BackendFilesTest, AFileUploadedOverHttpDownloadsByteForByteForAnotherPlayer) {
  ASSERT_GT(backend->FilePort(), 0);
  EntityKey me = LoginAs("uploader").entity;
  std::string bytes;
  // 31 and 256 have no common factor, so every 256 steps go through each byte value once. The
  // total of 70000 bytes is also more than 64 KiB.
  for (int i = 0; i < 70000; ++i) bytes += char(i * 31 % 256);  // zeros and high bytes included

  auto slots = Initiate(me, "replays");
  ASSERT_EQ(slots.size(), 1u);
  // rfind with position 0 can match only at the start, which makes this a "starts with" check.
  EXPECT_EQ(slots[0].uploadUrl.rfind("http://127.0.0.1:", 0), 0u);
  EXPECT_FALSE(Put(slots[0].uploadUrl, bytes).has_value());
  auto done = Finalize(me, "replays");
  ASSERT_TRUE(done.value);
  ASSERT_EQ(done.value->files.size(), 1u);
  EXPECT_EQ(done.value->files[0].size, int64_t(bytes.size()));

  // The session now belongs to the rival, while `me` is still the key of the uploader.
  LoginAs("rival");
  FileListResult theirs = List(me);
  ASSERT_EQ(theirs.files.size(), 1u);
  EXPECT_EQ(theirs.files[0].name, "replays");
  auto got = Get(theirs.files[0].downloadUrl);
  ASSERT_TRUE(got.value) << got.error->message;
  EXPECT_EQ(*got.value, bytes);
  EXPECT_EQ(got.thread, std::this_thread::get_id());

  // Someone else's entity is read-only.
  ServiceError refused;
  EXPECT_TRUE(Initiate(me, "replays", &refused).empty());
  EXPECT_EQ(refused.message, "Not authorized");
}

TEST_F(BackendFilesTest, AnOversizedUploadIsRefusedAndLeavesNoFile) {
  config.maxFileBytes = 1000;
  backend = Make();
  EntityKey me = LoginAs("uploader").entity;
  auto slots = Initiate(me, "replays");
  ASSERT_EQ(slots.size(), 1u);
  // One byte over the limit of 1000.
  auto error = Put(slots[0].uploadUrl, std::string(1001, 'x'));
  ASSERT_TRUE(error);
  // This is the HTTP status for a body that is too large, not one of the backend's own codes.
  EXPECT_EQ(error->code, 413);
  // The refused bytes must not count as uploaded, so there is nothing to finalize.
  auto finalize = Finalize(me, "replays");
  ASSERT_TRUE(finalize.error);
  EXPECT_EQ(finalize.error->message, "No pending upload");
  EXPECT_TRUE(List(me).files.empty());
}

TEST_F(BackendFilesTest, AnOpenUploadRefusesASecondOneWith1350UntilAborted) {
  EntityKey me = LoginAs("uploader").entity;
  // Opening the slot is enough to block the name; no bytes have been sent yet.
  auto first = Initiate(me, "replays");
  ASSERT_EQ(first.size(), 1u);
  ServiceError pending;
  EXPECT_TRUE(Initiate(me, "replays", &pending).empty());
  EXPECT_EQ(pending.code, 1350);
  EXPECT_EQ(BackendErrorName(pending.code), "EntityFileOperationPending");

  // The bytes do arrive, but without a finalize they are not a file, and the abort has to discard
  // them.
  EXPECT_FALSE(Put(first[0].uploadUrl, "half").has_value());
  DoneReply abort;
  backend->AbortFileUploads(me, {"replays"}, abort.OkDone(), abort.Failed());
  ASSERT_TRUE(PumpUntil([&] { return abort.Done(); }));
  EXPECT_FALSE(abort.error.has_value());
  EXPECT_TRUE(List(me).files.empty()) << "an aborted upload leaves no file";
  EXPECT_TRUE(Put(first[0].uploadUrl, "late").has_value()) << "the aborted address is gone";

  // The abort has freed the name, so the full sequence works again from the start.
  auto second = Initiate(me, "replays");
  ASSERT_EQ(second.size(), 1u);
  EXPECT_FALSE(Put(second[0].uploadUrl, "whole").has_value());
  ASSERT_TRUE(Finalize(me, "replays").value);
  auto list = List(me);
  ASSERT_EQ(list.files.size(), 1u);
  EXPECT_EQ(*Get(list.files[0].downloadUrl).value, "whole");

  DoneReply del;
  backend->DeleteFiles(me, {"replays"}, del.OkDone(), del.Failed());
  ASSERT_TRUE(PumpUntil([&] { return del.Done(); }));
  EXPECT_TRUE(List(me).files.empty());
}

TEST_F(BackendFilesTest, UnknownAndExpiredAddressesAnswerErrorsNotCrashes) {
  // The clock's lambda shares ownership of the value, since the backend is destroyed in TearDown,
  // after this local variable is gone. Being atomic, it can be read on another thread while the
  // test moves it.
  auto now = std::make_shared<std::atomic<int64_t>>(5000);
  config.clock = [now] { return now->load(); };
  backend = Make();
  EntityKey me = LoginAs("uploader").entity;
  auto slots = Initiate(me, "replays");
  ASSERT_EQ(slots.size(), 1u);
  ASSERT_FALSE(Put(slots[0].uploadUrl, "kept").has_value());
  ASSERT_TRUE(Finalize(me, "replays").value);
  std::string download = List(me).files.at(0).downloadUrl;
  std::string base = "http://127.0.0.1:" + std::to_string(backend->FilePort());

  // Covers an unknown and a malformed token, a path that climbs out of its folder, no path, a
  // foreign scheme, no host, a port above 65535, an empty address and another host. Get also
  // expects an answer for each, so none may hang.
  for (const std::string& url : {base + "/download/00000000000000000000000000000000", base + "/download/zz",
                                base + "/upload/../../etc", base + "/", std::string("ftp://127.0.0.1/x"),
                                std::string("http://"), std::string("http://127.0.0.1:99999/x"), std::string(""),
                                std::string("http://example.com/download/x")}) {
    auto r = Get(url);
    EXPECT_TRUE(r.error) << url;
  }
  *now = 5000 + 601;  // past the download address's lifetime
  // The address was handed out at 5000 and the clock now says 5601.
  auto expired = Get(download);
  ASSERT_TRUE(expired.error);
  EXPECT_EQ(expired.error->code, 404);

  auto reopened = Initiate(me, "replays");
  ASSERT_EQ(reopened.size(), 1u);
  *now = 5000 + 601 + 601;  // the upload address expires too: a new upload may start
  EXPECT_TRUE(Put(reopened[0].uploadUrl, "late").has_value());
  // The slot was opened at 5601 and the clock says 6202. Had it not expired, this call would be
  // refused as still pending.
  EXPECT_EQ(Initiate(me, "replays").size(), 1u);
}

TEST_F(BackendFilesTest, IdleConnectionsDoNotHoldUpAValidRequest) {
  EntityKey me = LoginAs("uploader").entity;
  auto slots = Initiate(me, "replays");
  ASSERT_EQ(slots.size(), 1u);
  ASSERT_FALSE(Put(slots[0].uploadUrl, "kept").has_value());
  ASSERT_TRUE(Finalize(me, "replays").value);
  const std::string download = List(me).files.at(0).downloadUrl;

  // Clients that connect and send half a request, then nothing.
  std::vector<int> idle;
  // Each connection takes up the server without ever finishing its request. A server that served
  // them one after another would not get to the real download.
  for (int i = 0; i < 64; ++i) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(backend->FilePort()));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    const char half[] = "GET /download/";
    // The terminating zero is left out, and no line end is sent, so the request stays incomplete.
    ASSERT_GT(send(fd, half, sizeof half - 1, 0), 0);
    idle.push_back(fd);
  }
  // The clock starts once all 64 connections are open, so only the download is measured.
  const auto started = std::chrono::steady_clock::now();
  auto got = Get(download);
  const double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  // Closed before the checks, because a failing ASSERT leaves the test at once and would leave the
  // sockets open.
  for (int fd : idle) close(fd);
  ASSERT_TRUE(got.value);
  EXPECT_EQ(*got.value, "kept");
  EXPECT_LT(waited, 1.0);
}
