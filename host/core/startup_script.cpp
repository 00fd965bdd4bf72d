/*
 * Builds the startup script by splicing two values into fixed JavaScript: the caller's transport
 * function expression and a true/false literal for notifications. The script returns at once if
 * the global already exists, so injecting it twice is harmless. It defines the host object as
 * frozen, non-writable and non-configurable, so later page code cannot replace it. It also
 * installs one body click listener that routes target="_blank" links with web, mail or phone
 * prefixes to the shell command.
 */
#include "core/startup_script.h"

namespace ostrel {

std::string build_startup_script(std::string_view transport_js, bool with_notifications) {
  // The text ends at "var transport = ", so transport_js goes in as raw JavaScript, not as a
  // quoted string; anything that is not a complete expression breaks the whole script.
  static constexpr std::string_view kBefore = R"JS((function () {
  'use strict';
  if (window.__OSTREL_HOST__) return;
  var transport = )JS";
  static constexpr std::string_view kMiddle = R"JS(;
  var WITH_NOTIFICATIONS = )JS";
  // The click listener waits for DOMContentLoaded when document.body is still missing, because
  // this script runs before the page's own markup is parsed.
  static constexpr std::string_view kAfter = R"JS(;
  function invoke(command, args) {
    return transport(command, args === undefined ? {} : args);
  }
  var host = { invoke: invoke };
  if (WITH_NOTIFICATIONS) {
    host.notification = Object.freeze({
      isPermissionGranted: function () {
        return invoke('plugin:notification|is_permission_granted', {});
      },
      requestPermission: function () {
        return invoke('plugin:notification|request_permission', {});
      },
      sendNotification: function (options) {
        var title = options && options.title ? String(options.title) : '';
        var body = options && options.body ? String(options.body) : '';
        invoke('plugin:notification|notify', { title: title, body: body }).catch(function (error) {
          console.error('[notification] ' + error);
        });
      }
    });
  }
  Object.defineProperty(window, '__OSTREL_HOST__', {
    value: Object.freeze(host),
    writable: false,
    configurable: false,
    enumerable: false
  });
  var linkPrefixes = ['http://', 'https://', 'mailto:', 'tel:'];
  function onClick(event) {
    var element = event.target instanceof Element ? event.target : null;
    var link = element ? element.closest('a') : null;
    if (!link || link.target !== '_blank') return;
    var href = link.href;
    if (!href || !linkPrefixes.some(function (prefix) { return href.indexOf(prefix) === 0; })) return;
    event.preventDefault();
    invoke('plugin:shell|open', { path: href }).catch(function (error) {
      console.error('[shell] ' + error);
    });
  }
  function listen() {
    document.body.addEventListener('click', onClick);
  }
  if (document.body) listen();
  else document.addEventListener('DOMContentLoaded', listen);
})();
)JS";
  std::string script;
  // The flag becomes a bare JavaScript literal, e.g. true yields "var WITH_NOTIFICATIONS = true;".
  const std::string_view flag = with_notifications ? "true" : "false";
  // Reserving the exact total of the five parts lets the appends below share one allocation.
  script.reserve(kBefore.size() + transport_js.size() + kMiddle.size() + flag.size() + kAfter.size());
  script.append(kBefore).append(transport_js).append(kMiddle).append(flag).append(kAfter);
  return script;
}

}  // namespace ostrel
