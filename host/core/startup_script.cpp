#include "core/startup_script.h"

namespace ostrel {

std::string build_startup_script(std::string_view transport_js) {
  static constexpr std::string_view kBefore = R"JS((function () {
  'use strict';
  if (window.__OSTREL_HOST__) return;
  var transport = )JS";
  static constexpr std::string_view kAfter = R"JS(;
  function invoke(command, args) {
    return transport(command, args === undefined ? {} : args);
  }
  Object.defineProperty(window, '__OSTREL_HOST__', {
    value: Object.freeze({ invoke: invoke }),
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
  script.reserve(kBefore.size() + transport_js.size() + kAfter.size());
  script.append(kBefore).append(transport_js).append(kAfter);
  return script;
}

}  // namespace ostrel
