// Sign-in recognition, present in every frame: sign-in flows must stay in the
// app so that their redirects and callbacks land in the app's webview.
(function () {
  // accounts.google.com, accounts.google.de, accounts.google.com.au, accounts.google.co.uk
  var GOOGLE_ACCOUNTS = /^accounts\.google\.(?:com|[a-z]{2}|com\.[a-z]{2}|co\.[a-z]{2})$/;
  var MICROSOFT_SIGN_IN = 'login.microsoftonline.com';
  var APPLE_SIGN_IN = 'appleid.apple.com';
  var ENTERPRISE = /(?:^|\.)(?:okta\.com|onelogin\.com)$/;
  var FACEBOOK = /^(?:www\.)?facebook\.com$/;
  var PROVIDER_DIALOG = /^\/(?:[^/]+\/)?dialog(?:\/|$)/;
  var OAUTH_SEGMENT = /\/(?:oauth2?|auth|authorize|signin|login|servicelogin)(?:\/|$)/;
  var SAML_ENDPOINT = /\/saml2?\/(sso|acs|login|metadata|consume|redirect|callback|continue)/;
  var SSO_ENDPOINT = /\/sso\/(saml|oidc|oauth|login|authorize|redirect|callback|acs|start|continue|metadata)/;
  var ADFS_ENDPOINT = /\/adfs\/ls\b/;
  var SIGN_IN_WINDOW_NAMES = ['AppleAuthentication', 'oauth2', 'oauth', 'google-auth', 'auth-popup', 'signin', 'login'];

  function matchesAuthUrl(url, baseUrl) {
    if (url === undefined || url === null) return false;
    var parsed;
    try {
      parsed = new URL(url, baseUrl === undefined ? window.location.href : baseUrl);
    } catch (error) {
      return false;
    }
    var host = parsed.hostname.toLowerCase();
    var path = parsed.pathname.toLowerCase();
    var matched =
      GOOGLE_ACCOUNTS.test(host) ||
      host === MICROSOFT_SIGN_IN ||
      host === APPLE_SIGN_IN ||
      OAUTH_SEGMENT.test(path) ||
      (FACEBOOK.test(host) && PROVIDER_DIALOG.test(path)) ||
      ENTERPRISE.test(host) ||
      SAML_ENDPOINT.test(path) ||
      SSO_ENDPOINT.test(path) ||
      ADFS_ENDPOINT.test(path);
    if (matched) console.log('[Velto] OAuth URL detected:', url);
    return matched;
  }

  function isAuthLink(url) {
    return matchesAuthUrl(url);
  }

  function isAuthPopup(url, name) {
    if (typeof name === 'string' && SIGN_IN_WINDOW_NAMES.indexOf(name) >= 0) return true;
    return matchesAuthUrl(url);
  }

  window.matchesAuthUrl = matchesAuthUrl;
  window.isAuthLink = isAuthLink;
  window.isAuthPopup = isAuthPopup;
})();
