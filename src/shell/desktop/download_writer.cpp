/*
 * Writes a download to disk with GIO's async calls on the main loop. create_file_exclusive opens a
 * new file and hands its stream to the caller. stream_to_file then runs a BodyCopy, which reads
 * the body into one of two buffers while the other is written, and closes the file when the body
 * ends. remove_file deletes a file. Each async call carries a heap request or Step, and its
 * callback takes it back into a unique_ptr.
 */
#include "shell/desktop/download_writer.h"

#include <array>
#include <memory>
#include <vector>

namespace velto::shell {

namespace {

// Large enough that the per-chunk overhead of the main loop disappears
// behind the copying; two of them keep the network and the disk busy at once.
constexpr std::size_t kChunkSize = 512 * 1024;

// Turns a GError into its text and frees it, so callers can pass the error straight from a finish
// call; a null error gives "unknown error".
std::string take_message(GError* error) {
  std::string text = error ? error->message : "unknown error";
  if (error) g_error_free(error);
  return text;
}

// One copy in flight: a read into one buffer overlaps the write of the other.
class BodyCopy : public std::enable_shared_from_this<BodyCopy> {
 public:
  BodyCopy(GObjectPtr<GInputStream> body, std::optional<std::uint64_t> expected_length,
           GObjectPtr<GOutputStream> file, std::function<void(std::uint64_t)> progress,
           std::function<void(std::expected<void, StreamError>)> done)
      : body_(std::move(body)),
        expected_length_(expected_length),
        file_(std::move(file)),
        progress_(std::move(progress)),
        done_(std::move(done)) {
    for (auto& buffer : buffers_) buffer.resize(kChunkSize);
  }

  // Buffer 0 gets the first read; free_ starts holding only buffer 1.
  void start() { read(0); }

 private:
  // Rides along with each async call: self keeps the BodyCopy alive until the callback runs, even
  // after stream_to_file has returned, and buffer names the buffer that call used.
  struct Step {
    std::shared_ptr<BodyCopy> self;
    int buffer;
  };

  void read(int buffer) {
    reading_ = true;
    g_input_stream_read_async(body_.get(), buffers_[buffer].data(), kChunkSize,
                              G_PRIORITY_DEFAULT, nullptr, &BodyCopy::on_read,
                              new Step{shared_from_this(), buffer});
  }

  static void on_read(GObject* source, GAsyncResult* result, gpointer data) {
    std::unique_ptr<Step> step(static_cast<Step*>(data));
    BodyCopy& self = *step->self;
    self.reading_ = false;
    GError* error = nullptr;
    const gssize count = g_input_stream_read_finish(G_INPUT_STREAM(source), result, &error);
    if (count < 0) return self.fail(StreamStep::Read, take_message(error));
    if (count == 0) {
      // The HTTP library may end a cut body quietly: hold it to its length.
      if (self.expected_length_ && self.received_ < *self.expected_length_) {
        // With an announced 1,000,000 bytes, a body that ends after 600,000 fails here instead of
        // leaving a short file that looks complete.
        return self.fail(StreamStep::Read, "Connection terminated unexpectedly");
      }
      self.body_done_ = true;
    } else {
      self.received_ += static_cast<std::uint64_t>(count);
      // Filled buffers queue in read order, so pump writes them in the order the bytes arrived.
      self.ready_.push_back({step->buffer, static_cast<std::size_t>(count)});
    }
    self.pump();
  }

  static void on_written(GObject* source, GAsyncResult* result, gpointer data) {
    std::unique_ptr<Step> step(static_cast<Step*>(data));
    BodyCopy& self = *step->self;
    self.writing_ = false;
    GError* error = nullptr;
    gsize written = 0;
    if (!g_output_stream_write_all_finish(G_OUTPUT_STREAM(source), result, &written, &error)) {
      return self.fail(StreamStep::Write, take_message(error));
    }
    // total_ counts bytes written to the file, unlike received_, which counts bytes read, so
    // progress never runs ahead of the file.
    self.total_ += written;
    if (self.progress_) self.progress_(self.total_);
    // A buffer becomes free for the next read only after its write completes, so a read never
    // overwrites bytes still being written.
    self.free_.push_back(step->buffer);
    self.pump();
  }

  static void on_closed(GObject* source, GAsyncResult* result, gpointer data) {
    std::unique_ptr<Step> step(static_cast<Step*>(data));
    GError* error = nullptr;
    if (!g_output_stream_close_finish(G_OUTPUT_STREAM(source), result, &error)) {
      return step->self->fail(StreamStep::Flush, take_message(error));
    }
    step->self->finish({});
  }

  // Starts whatever can run now: a write of the oldest filled buffer, a read
  // into a free one, or the final close.
  void pump() {
    // After a failure nothing new starts; callbacks still in flight only drop their Step, and with
    // it their hold on the copy.
    if (failed_) return;
    // At most one write and one read run at a time; with two buffers, one chunk goes to disk while
    // the next arrives.
    if (!writing_ && !ready_.empty()) {
      const auto [buffer, length] = ready_.front();
      ready_.erase(ready_.begin());
      writing_ = true;
      g_output_stream_write_all_async(file_.get(), buffers_[buffer].data(), length,
                                      G_PRIORITY_DEFAULT, nullptr, &BodyCopy::on_written,
                                      new Step{shared_from_this(), buffer});
    }
    if (!reading_ && !body_done_ && !free_.empty()) {
      const int buffer = free_.back();
      free_.pop_back();
      read(buffer);
    }
    // Closes only once everything read has been written and no call is in flight; closing_ stops a
    // later pump from starting a second close.
    if (body_done_ && !writing_ && !reading_ && ready_.empty() && !closing_) {
      closing_ = true;
      g_output_stream_close_async(file_.get(), G_PRIORITY_DEFAULT, nullptr, &BodyCopy::on_closed,
                                  new Step{shared_from_this(), 0});
    }
  }

  void fail(StreamStep step, std::string message) {
    if (failed_) return;
    failed_ = true;
    // The other half of the copy may still be running; its answer is
    // dropped, and the file is closed when the last step lets go of it.
    finish(std::unexpected(StreamError{step, std::move(message)}));
  }

  void finish(std::expected<void, StreamError> outcome) {
    // done_ is emptied before it is called, so the caller hears exactly one outcome even if finish
    // is reached again.
    if (!done_) return;
    auto done = std::move(done_);
    done_ = nullptr;
    done(std::move(outcome));
  }

  GObjectPtr<GInputStream> body_;
  std::optional<std::uint64_t> expected_length_;
  std::uint64_t received_ = 0;
  GObjectPtr<GOutputStream> file_;
  std::function<void(std::uint64_t)> progress_;
  std::function<void(std::expected<void, StreamError>)> done_;
  std::array<std::vector<char>, 2> buffers_;
  // Holds one element, the index 1: buffer 0 is taken by the first read.
  std::vector<int> free_{1};
  std::vector<std::pair<int, std::size_t>> ready_;
  bool reading_ = false;
  bool writing_ = false;
  bool body_done_ = false;
  bool closing_ = false;
  bool failed_ = false;
  std::uint64_t total_ = 0;
};

struct CreateRequest {
  std::function<void(std::expected<GObjectPtr<GOutputStream>, CreateFileError>)> done;
};

void on_created(GObject* source, GAsyncResult* result, gpointer data) {
  // A missing stream is an error; exists tells the caller the name was taken, rather than that the
  // disk or the folder failed.
  std::unique_ptr<CreateRequest> request(static_cast<CreateRequest*>(data));
  GError* error = nullptr;
  GFileOutputStream* stream = g_file_create_finish(G_FILE(source), result, &error);
  if (stream == nullptr) {
    const bool exists = g_error_matches(error, G_IO_ERROR, G_IO_ERROR_EXISTS);
    return request->done(std::unexpected(CreateFileError{exists, take_message(error)}));
  }
  request->done(GObjectPtr<GOutputStream>::adopt(G_OUTPUT_STREAM(stream)));
}

struct RemoveRequest {
  std::function<void(std::expected<void, std::string>)> done;
};

void on_removed(GObject* source, GAsyncResult* result, gpointer data) {
  std::unique_ptr<RemoveRequest> request(static_cast<RemoveRequest*>(data));
  GError* error = nullptr;
  if (!g_file_delete_finish(G_FILE(source), result, &error)) {
    return request->done(std::unexpected(take_message(error)));
  }
  request->done({});
}

}  // namespace

void create_file_exclusive(
    const std::string& path,
    std::function<void(std::expected<GObjectPtr<GOutputStream>, CreateFileError>)> done) {
  auto file = GObjectPtr<GFile>::adopt(g_file_new_for_path(path.c_str()));
  // G_FILE_CREATE_NONE: fails with "exists" instead of replacing anything.
  g_file_create_async(file.get(), G_FILE_CREATE_NONE, G_PRIORITY_DEFAULT, nullptr, &on_created,
                      new CreateRequest{std::move(done)});
}

void stream_to_file(GObjectPtr<GInputStream> body, std::optional<std::uint64_t> expected_length,
                    GObjectPtr<GOutputStream> file, std::function<void(std::uint64_t)> progress,
                    std::function<void(std::expected<void, StreamError>)> done) {
  // The shared_ptr made here is held only by the Steps in flight, so the copy lives as long as
  // some call is pending.
  std::make_shared<BodyCopy>(std::move(body), expected_length, std::move(file), std::move(progress),
                             std::move(done))
      ->start();
}

void remove_file(const std::string& path,
                 std::function<void(std::expected<void, std::string>)> done) {
  auto file = GObjectPtr<GFile>::adopt(g_file_new_for_path(path.c_str()));
  g_file_delete_async(file.get(), G_PRIORITY_DEFAULT, nullptr, &on_removed,
                      new RemoveRequest{std::move(done)});
}

}  // namespace velto::shell
