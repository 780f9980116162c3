// Downloads.
// Which link clicks mean "save this file", how the file is named, and who
// saves it: the native download command, or the webview's own download
// handling for blob and data addresses and when the command is refused.
var DOWNLOADABLE_FILE_EXTENSIONS = {
  documents: ['pdf', 'doc', 'docx', 'xls', 'xlsx', 'ppt', 'pptx', 'txt', 'rtf', 'odt', 'ods', 'odp',
    'pages', 'numbers', 'key', 'epub', 'mobi'],
  archives: ['zip', 'rar', '7z', 'tar', 'gz', 'gzip', 'bz2', 'xz', 'lzma', 'deb', 'rpm', 'pkg', 'msi',
    'exe', 'dmg', 'apk', 'ipa'],
  data: ['csv', 'sql', 'db', 'sqlite'],
  scripts: ['sh', 'bat', 'ps1'],
  fonts: ['ttf', 'otf', 'woff', 'woff2', 'eot'],
  design: ['ai', 'psd', 'sketch', 'fig', 'xd'],
  system: ['iso', 'img', 'bin', 'torrent', 'jar', 'war', 'indd', 'fla', 'swf', 'raw']
};
var ALL_DOWNLOADABLE_EXTENSIONS = [].concat(
  DOWNLOADABLE_FILE_EXTENSIONS.documents,
  DOWNLOADABLE_FILE_EXTENSIONS.archives,
  DOWNLOADABLE_FILE_EXTENSIONS.data,
  DOWNLOADABLE_FILE_EXTENSIONS.scripts,
  DOWNLOADABLE_FILE_EXTENSIONS.fonts,
  DOWNLOADABLE_FILE_EXTENSIONS.design,
  DOWNLOADABLE_FILE_EXTENSIONS.system);
// Images, video and audio open in the app even when a heuristic would call
// them downloads.
var PREVIEWABLE_MEDIA_EXTENSIONS = ['png', 'jpg', 'jpeg', 'gif', 'webp', 'svg', 'bmp', 'tiff', 'tif',
  'avif', 'heic', 'heif', 'mp4', 'webm', 'mov', 'm4v', 'mkv', 'avi', 'ogv', 'mp3', 'wav', 'ogg',
  'flac', 'aac', 'm4a'];
// Broader folders (assets, dist, files, releases) also hold single-page-app
// routes, so only an explicit download folder counts.
var DOWNLOAD_PATH_PATTERNS = ['/download/'];
var DOWNLOAD_QUERY_HINTS = ['download', 'attachment'];

var VELTO_DOWNLOAD_TEXTS = {
  en: {
    errorTitle: 'Download Error',
    errorBody: 'Download failed: ',
    downloadImage: 'Download Image',
    downloadVideo: 'Download Video',
    downloadFile: 'Download File',
    copyAddress: 'Copy Address',
    openInBrowser: 'Open in Browser'
  },
  zh: {
    errorTitle: '\u4e0b\u8f7d\u9519\u8bef',
    errorBody: '\u4e0b\u8f7d\u5931\u8d25: ',
    downloadImage: '\u4e0b\u8f7d\u56fe\u7247',
    downloadVideo: '\u4e0b\u8f7d\u89c6\u9891',
    downloadFile: '\u4e0b\u8f7d\u6587\u4ef6',
    copyAddress: '\u590d\u5236\u5730\u5740',
    openInBrowser: '\u6d4f\u89c8\u5668\u6253\u5f00'
  }
};

function getUserLanguage() {
  return navigator.language || navigator.userLanguage || '';
}

function isChineseLanguage(language) {
  var text = String((language === undefined ? getUserLanguage() : language) || '');
  return text.indexOf('zh') === 0 || /CN|TW|HK/.test(text);
}

function getDownloadTexts() {
  return isChineseLanguage() ? VELTO_DOWNLOAD_TEXTS.zh : VELTO_DOWNLOAD_TEXTS.en;
}

function showDownloadError(filename) {
  var texts = getDownloadTexts();
  var body = texts.errorBody + filename;
  var NotificationClass = window.Notification;
  if (typeof NotificationClass === 'function' && NotificationClass.permission === 'granted') {
    try {
      new NotificationClass(texts.errorTitle, { body: body });
      return;
    } catch (error) {
      // Fall through to the console.
    }
  }
  console.error(body);
}

function getExtension(url) {
  var path;
  try {
    path = new URL(String(url)).pathname.toLowerCase();
  } catch (error) {
    return '';
  }
  var dot = path.lastIndexOf('.');
  return dot === -1 ? '' : path.slice(dot + 1);
}

function isPreviewableMedia(url) {
  return PREVIEWABLE_MEDIA_EXTENSIONS.indexOf(getExtension(url)) !== -1;
}

function isDownloadableFile(url) {
  var extension = getExtension(url);
  if (PREVIEWABLE_MEDIA_EXTENSIONS.indexOf(extension) !== -1) {
    return false;
  }
  var parsed;
  try {
    parsed = new URL(String(url));
  } catch (error) {
    return false;
  }
  for (var i = 0; i < DOWNLOAD_QUERY_HINTS.length; i += 1) {
    if (parsed.searchParams.has(DOWNLOAD_QUERY_HINTS[i])) {
      return true;
    }
  }
  if (ALL_DOWNLOADABLE_EXTENSIONS.indexOf(extension) !== -1) {
    return true;
  }
  var path = parsed.pathname.toLowerCase();
  return DOWNLOAD_PATH_PATTERNS.some(function (pattern) {
    return path.indexOf(pattern) !== -1;
  });
}

// Decoded only when the result is safe as a file name: an encoded slash,
// a character some systems forbid, or a control character keeps the
// segment as the server wrote it.
function decodeFilenameSegment(segment) {
  var text = String(segment === undefined || segment === null ? '' : segment);
  var decoded;
  try {
    decoded = decodeURIComponent(text);
  } catch (error) {
    return text;
  }
  return /[\\/:*?"<>|\p{Cc}\p{Cf}]/u.test(decoded) ? text : decoded;
}

function getFilenameFromUrl(url) {
  var text = String(url);
  var stamp = new Date().toISOString().replace(/[:.]/g, '-');
  var parsed;
  try {
    parsed = new URL(text);
  } catch (error) {
    return 'image-' + stamp + '.png';
  }
  // The "path" of a data address is its payload, never a name.
  if (parsed.protocol !== 'data:') {
    var path = parsed.pathname;
    var name = decodeFilenameSegment(path.slice(path.lastIndexOf('/') + 1));
    if (name && name.indexOf('.') !== -1) {
      return name;
    }
  }
  if (text.indexOf('data:image/') === 0) {
    var type = text.slice(11);
    var end = type.search(/[;,]/);
    if (end !== -1) {
      type = type.slice(0, end);
    }
    var plus = type.indexOf('+');
    if (plus !== -1) {
      type = type.slice(0, plus);
    }
    if (type === 'jpeg') {
      type = 'jpg';
    }
    return 'image-' + stamp + '.' + type;
  }
  var guesses = [[['jpg', 'jpeg'], '.jpg'], [['png'], '.png'], [['gif'], '.gif'], [['webp'], '.webp'],
    [['svg'], '.svg']];
  for (var i = 0; i < guesses.length; i += 1) {
    var found = guesses[i][0].some(function (needle) { return text.indexOf(needle) !== -1; });
    if (found) {
      return 'image-' + stamp + guesses[i][1];
    }
  }
  return 'image-' + stamp + '.png';
}

function isSpecialDownload(url) {
  var text = String(url);
  return text.indexOf('blob') === 0 || text.indexOf('data') === 0;
}

function isDownloadRequired(url, link) {
  if (link && typeof link.download === 'string' && link.download !== '') {
    return true;
  }
  return isDownloadableFile(url);
}

// Starts a download in the webview itself: a hidden link with a download
// attribute, clicked once.  The window's download handler saves the file.
function triggerNativeDownload(url, filename) {
  var link = document.createElement('a');
  link.href = url;
  link.download = filename || '';
  link.style.display = 'none';
  if (typeof veltoTransientDownloadLinks === 'object' && veltoTransientDownloadLinks) {
    veltoTransientDownloadLinks.add(link);
  }
  (document.body || document.documentElement).appendChild(link);
  link.click();
  link.remove();
}

function veltoErrorText(error) {
  if (typeof error === 'string') {
    return error;
  }
  if (error && typeof error.message === 'string') {
    return error.message;
  }
  return String(error);
}

function isSameOriginAddress(url) {
  try {
    return new URL(String(url), location.href).origin === location.origin;
  } catch (error) {
    return false;
  }
}

// The page bridge as the document-ready setup found it; until then (and for
// callers outside the setup) the bridge is looked up when needed.
var veltoDownloadContext = null;

function setupDownloadHelpers(ctx) {
  veltoDownloadContext = ctx || null;
}

function invokeDownloadCommand(command, args) {
  var ctx = veltoDownloadContext;
  if (ctx && typeof ctx.invoke === 'function') {
    return ctx.invoke(command, args);
  }
  var shell = window.__SHELL__;
  return shell.core.invoke(command, args);
}

function downloadFile(url, filename) {
  if (window.veltoNativeDownloads === true && (isSpecialDownload(url) || isSameOriginAddress(url))) {
    triggerNativeDownload(url, filename);
    return Promise.resolve();
  }
  var sent;
  try {
    sent = Promise.resolve(invokeDownloadCommand('download_file', {
      params: {
        url: String(url),
        filename: String(filename === undefined || filename === null ? '' : filename),
        language: getUserLanguage(),
        user_agent: navigator.userAgent,
        page_url: location.href
      }
    }));
  } catch (error) {
    sent = Promise.reject(error);
  }
  return sent.then(function () {}, function (error) {
    if (/^(?:Command )?download_file not allowed\b/.test(veltoErrorText(error))) {
      // This window may not use the command; the webview saves it instead.
      triggerNativeDownload(url, filename);
      return;
    }
    console.error('Failed to download file:', filename, error);
    showDownloadError(filename);
  });
}

