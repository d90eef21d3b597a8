'use strict';
// PHP's own messages in a page, as display_errors prints them (with or
// without markup): the application must show none, whatever the level.
const PHP_MESSAGE = /\b(?:PHP )?(?:Fatal error|Parse error|Recoverable fatal error|Catchable fatal error|Warning|Notice|Deprecated|Strict Standards)\s*:\s+(?:Uncaught\b|[^\n]*? on line \d+)/;

function phpMessages(html) {
  const text = String(html).replace(/<[^>]*>/g, '');
  const found = [];
  for (const line of text.split('\n')) if (PHP_MESSAGE.test(line)) found.push(line.trim());
  return found;
}

module.exports = { phpMessages };
