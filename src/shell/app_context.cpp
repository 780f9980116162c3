/*
 * Builds the AppContext from the shell settings and the embedded resource bundle: it copies both,
 * reads the capability document out of the bundle as text and parses it, and any failing step
 * comes back as an error string. create_context_on_thread runs that build on a thread of its own
 * with an 8 MiB stack, blocks until the thread ends and takes the result from a ContextJob that
 * lives on the caller's stack.
 */
#include "shell/app_context.h"

#include <pthread.h>

#include <optional>

#include "util/resources/embedded_resource.h"

namespace velto::shell {

namespace {

constexpr std::size_t kContextThreadStack = 8 * 1024 * 1024;

struct ContextJob {
  const AppDocuments* documents;
  // Stays nullopt until run_job stores the build result, so after the join an empty value means
  // the job never produced one.
  std::optional<std::expected<AppContext, std::string>> result;
};

std::expected<AppContext, std::string> build_context(const AppDocuments& documents) {
  AppContext context;
  context.shell_config = documents.shell_config;
  context.resources = documents.resources;
  auto capability = read_resource_text(documents.resources, "/app/velto/documents/capability.json");
  if (!capability) return std::unexpected(capability.error());
  context.capability_document = std::move(*capability);
  auto parsed = parse_capability(context.capability_document);
  if (!parsed) return std::unexpected("the capability document: " + parsed.error());
  context.shipped_capability = std::move(*parsed);
  return context;
}

void* run_job(void* data) {
  auto* job = static_cast<ContextJob*>(data);
  job->result = build_context(*job->documents);
  return nullptr;
}

}  // namespace

std::expected<AppContext, std::string> create_context_on_thread(const AppDocuments& documents) {
  // The job is a local whose address goes to the thread; the pthread_join below waits for the
  // thread, so the job outlives every use the thread makes of it.
  ContextJob job{&documents, std::nullopt};
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  pthread_attr_setstacksize(&attributes, kContextThreadStack);
  pthread_t thread;
  const int started = pthread_create(&thread, &attributes, &run_job, &job);
  pthread_attr_destroy(&attributes);
  if (started != 0) return std::unexpected("unable to create thread with 8MiB stack");
  pthread_setname_np(thread, "velto-context");
  pthread_join(thread, nullptr);
  // A missing result and a failed build both end here as one error, carrying the build's own text
  // when there is one and "no result" otherwise.
  if (!job.result || !*job.result) {
    return std::unexpected("the generated context failed during creation: " +
                           (job.result ? job.result->error() : std::string("no result")));
  }
  return std::move(**job.result);
}

std::expected<std::string, std::string> read_resource_text(GResource* resources,
                                                           const std::string& path) {
  auto text = util::read_embedded_text(resources, path);
  if (!text) return std::unexpected("embedded document " + path + ": " + text.error());
  return text;
}

}  // namespace velto::shell
