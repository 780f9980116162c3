/*
 * Serves the app's packaged pages from a GResource bundle under the shell's own URI scheme.
 * register_local_pages installs serve as the scheme handler with the bundle as its data, and no
 * destroy notify releases it. It also marks the scheme secure and CORS-enabled. is_local_page
 * recognises that origin, and resolve_app_location turns a relative location into an address under
 * it.
 */
#include "shell/window/local_pages.h"

#include "shell/gobject_ptr.h"
#include "url/url.h"
#include "util/resources/embedded_resource.h"

namespace velto::shell {

namespace {

void serve(WebKitURISchemeRequest* request, gpointer data) {
  auto* resources = static_cast<GResource*>(data);
  const char* path = webkit_uri_scheme_request_get_path(request);
  std::string resource_path = "/app/velto/pages";
  // An empty or missing path is served as the root.
  std::string page = (path && *path) ? path : "/";
  // A folder path gets its index: "/docs/" becomes the resource
  // "/app/velto/pages/docs/index.html".
  if (page.ends_with('/')) page += "index.html";
  // The resource lookup takes no "..": GResource paths are exact names, and
  // the URL parser has already removed dot segments.
  resource_path += page;
  auto read = util::read_embedded_bytes(resources, resource_path);
  if (!read) {
    g_autoptr(GError) error =
        g_error_new(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "no packaged page %s", page.c_str());
    webkit_uri_scheme_request_finish_error(request, error);
    return;
  }
  g_autoptr(GBytes) bytes = *read;
  // The type is guessed from the file name alone, for example ".html" as text/html.
  g_autofree char* type = g_content_type_guess(page.c_str(), nullptr, 0, nullptr);
  g_autofree char* mime = g_content_type_get_mime_type(type);
  auto stream = GObjectPtr<GInputStream>::adopt(g_memory_input_stream_new_from_bytes(bytes));
  webkit_uri_scheme_request_finish(request, stream.get(),
                                   static_cast<gint64>(g_bytes_get_size(bytes)),
                                   mime ? mime : "application/octet-stream");
}

}  // namespace

void register_local_pages(WebKitWebContext* context, GResource* resources) {
  const std::string scheme(kLocalScheme);
  webkit_web_context_register_uri_scheme(context, scheme.c_str(), &serve, resources, nullptr);
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
  webkit_security_manager_register_uri_scheme_as_secure(security, scheme.c_str());
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, scheme.c_str());
}

bool is_local_page(const url::Url& address) {
  // Both scheme and host must match exactly; any other host under the scheme is not a local page.
  return address.scheme() == kLocalScheme && address.host() == std::string_view("localhost");
}

std::string resolve_app_location(std::string_view location) {
  // Without a base, only an absolute URL parses, and it is returned in normalised form.
  if (auto parsed = url::parse(location)) return parsed->href();
  std::string path(location);
  while (path.starts_with('/')) path.erase(0, 1);
  auto base = url::parse(std::string(kLocalOrigin) + "/");
  auto resolved = url::parse(path, *base);
  // If resolution fails, the origin's root is used.
  return resolved ? resolved->href() : std::string(kLocalOrigin) + "/";
}

}  // namespace velto::shell
