<?php
	// The generated pages are written for the PHP of their time: the mysql_*
	// client functions, the POSIX ereg family, get_magic_quotes_gpc() and the
	// $HTTP_*_VARS arrays, with notices not shown. Today's PHP has none of
	// these. This file supplies each of them where PHP lacks it, over mysqli
	// and preg, and leaves PHP alone where it still has them. language.php
	// includes it first, so that every page has it before its own code runs.
	// It keeps to the syntax that old PHP parses.

	// Reporting. The pages read request values and array keys that may be
	// absent, and old PHP said nothing about that (a notice at most, which the
	// pages switch off); PHP 8 warns. Those reads and PHP's deprecation notices
	// about the old idioms are not shown; every other message goes on to PHP,
	// which reports it as its settings say. A key read on null, false or true
	// is such a read (PHP 8.3 names the value, "on false", where 8.2 named
	// its type, "on value of type bool"); one on a number is a fault.
	function compat_report($level, $message)
	{
		if (defined('E_DEPRECATED') && $level == E_DEPRECATED)
			return true;
		if (($level == E_WARNING || $level == E_NOTICE)
			&& preg_match('/^(Undefined (global )?variable|Undefined (array key|index|offset)|Uninitialized string offset|Trying to access array offset on (value of type (null|bool)|null|false|true)$)/', $message))
			return true;
		return false;
	}
	set_error_handler('compat_report', E_WARNING | E_NOTICE | (defined('E_DEPRECATED') ? E_DEPRECATED : 0));
	// An opcode cache compiles a script without that handler: the scripts
	// keep to syntax that no PHP reports while compiling, so that nothing
	// shows on the first request after a change and the cache stays as
	// PHP's settings have it.

	// No page of the application may be shown inside a frame of another
	// site: a click there on insert, update or delete would come from this
	// site's own page.
	if (!headers_sent())
		header('X-Frame-Options: SAMEORIGIN');

	// The request arrays under their old names. The new ones are named here
	// as they are: PHP fills $_SERVER and $_ENV only for code that names them.
	foreach (array('HTTP_GET_VARS' => $_GET, 'HTTP_POST_VARS' => $_POST, 'HTTP_POST_FILES' => $_FILES,
			'HTTP_COOKIE_VARS' => $_COOKIE, 'HTTP_SERVER_VARS' => $_SERVER, 'HTTP_ENV_VARS' => $_ENV)
			as $compat_name => $compat_values) {
		if (!isset($GLOBALS[$compat_name]))
			$GLOBALS[$compat_name] = $compat_values;
	}
	unset($compat_name, $compat_values);

	// Request values arrive as they were sent: there are no magic quotes.
	if (!function_exists('get_magic_quotes_gpc')) {
		function get_magic_quotes_gpc()
		{
			return false;
		}
	}

	// Text between the pages and the server. The pages are windows-1252, and
	// a browser posts a letter that code page lacks as its decimal character
	// reference (&#321;). The connection reads statements as latin1, the
	// server's name for that code page, so that a latin1 column stores and
	// compares every byte as it always did; results come as utf8mb4 and are
	// turned back into the pages' text here, a letter the code page lacks as
	// its reference, so that a letter of any column is shown as itself.
	// Only such a reference stands for a letter (compat_browser_letter()),
	// when reading as when writing: any other reference text is text.
	// A value bound for a column of another character set is written for
	// that set (compat_server_text()): each letter the set holds, as the
	// server judges it, is stored as itself, each one it lacks as its
	// reference, which reads back as the letter. ASCII characters too: the
	// ones that a national set puts letters of its own on (swe7 puts one on
	// the backslash's byte) are asked about like letters, the rest is held
	// by every set; the Unicode sets are asked about letters
	// beyond ASCII only. A LIKE pattern keeps its wildcards and its escape
	// in a set whose escape is no backslash. A value whose letters a
	// latin1 text cannot carry starts with a mark of NUL bytes, which no
	// escaped request text has (the escaping writes "\0"), naming the set
	// of its literal, and mysql_query() sends the quoted text that it opens
	// as a literal of that set: the statement is not read again for it, and
	// the value keeps the size it has in its column (a set of more than one
	// byte a letter gets a utf8mb4 literal).

	// The server's latin1: windows-1252, its five holes taken by the C1
	// controls of the same numbers.
	function compat_latin1_points()
	{
		static $points = null;
		if ($points === null) {
			$points = array(0x20AC, 0x81, 0x201A, 0x192, 0x201E, 0x2026, 0x2020, 0x2021, 0x2C6, 0x2030, 0x160, 0x2039,
				0x152, 0x8D, 0x17D, 0x8F, 0x90, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x2DC, 0x2122,
				0x161, 0x203A, 0x153, 0x9D, 0x17E, 0x178);
		}
		return $points;
	}

	// The letter of a byte of the pages
	function compat_page_point($byte)
	{
		$points = compat_latin1_points();
		return $byte >= 0x80 && $byte < 0xA0 ? $points[$byte - 0x80] : $byte;
	}

	function compat_utf8($point)
	{
		if ($point < 0x80)
			return chr($point);
		if ($point < 0x800)
			return chr(0xC0 | ($point >> 6)) . chr(0x80 | ($point & 0x3F));
		if ($point < 0x10000)
			return chr(0xE0 | ($point >> 12)) . chr(0x80 | (($point >> 6) & 0x3F)) . chr(0x80 | ($point & 0x3F));
		return chr(0xF0 | ($point >> 18)) . chr(0x80 | (($point >> 12) & 0x3F)) . chr(0x80 | (($point >> 6) & 0x3F))
			. chr(0x80 | ($point & 0x3F));
	}

	// The pages' bytes in UTF-8, as the server converts its latin1, and back
	function &compat_latin1_table($to_utf8)
	{
		static $tables = null;
		if ($tables === null) {
			$tables = array(array(), array());
			for ($byte = 0x80; $byte < 0x100; $byte++) {
				$utf8 = compat_utf8(compat_page_point($byte));
				$tables[1][chr($byte)] = $utf8;
				$tables[0][$utf8] = chr($byte);
			}
		}
		return $tables[$to_utf8 ? 1 : 0];
	}

	// Whether a reference (&#N;, decimal, no leading zero) stands for a
	// letter: the one a browser posts for a letter that windows-1252 lacks,
	// a character of Unicode, neither a surrogate nor a noncharacter. The
	// references 128 to 159 a browser shows as windows-1252's letters.
	function compat_browser_letter($point)
	{
		return $point > 0xFF && $point <= 0x10FFFF && ($point < 0xD800 || $point > 0xDFFF)
			&& ($point < 0xFDD0 || $point > 0xFDEF) && ($point & 0xFFFE) != 0xFFFE
			&& !in_array($point, compat_latin1_points());
	}

	// The ASCII characters that a set of the server may lack, those that
	// ISO 646's national variants put letters of their own on, and DEL
	// (swe7 lacks them all): every set holds every other ASCII character,
	// # and $ too, as the server answers when asked about each set. Text
	// without them costs no question.
	function compat_variant_points()
	{
		return array(0x40, 0x5B, 0x5C, 0x5D, 0x5E, 0x60, 0x7B, 0x7C, 0x7D, 0x7E, 0x7F);
	}

	// Whether an escaped text holds a character that a column's set may
	// lack, which only a column of its own set may need written anew: a
	// byte of the pages beyond ASCII, a reference, or one of those ASCII
	// characters (a backslash of the text is escaped, the escaping's own
	// are none). In a LIKE pattern "?" counts too: a set of one byte a
	// letter that lacks the backslash takes what the server makes of it,
	// "?", for the pattern's escape, and so does a set whose LIKE does not
	// escape with the backslash it holds.
	function compat_has_letters($text, $pattern = false)
	{
		return strpos($text, '&#') !== false || strpos($text, '\\\\') !== false
			|| preg_match($pattern ? '/[\x7F-\xFF@\[\]^`{|}~?]/' : '/[\x7F-\xFF@\[\]^`{|}~]/', $text);
	}

	// Whether a character set is one of Unicode's, which holds every ASCII
	// character
	function compat_unicode_set($charset)
	{
		return preg_match('/^(utf8|utf16|utf32|ucs2)/', $charset);
	}

	// Whether a column of the character set takes the pages' text as it
	// is: latin1, the statements' own set, binary and no set at all (a
	// name the server would not give is taken so too)
	function compat_own_set($charset)
	{
		return $charset == '' || $charset == 'latin1' || $charset == 'binary' || !preg_match('/^[a-z0-9_]+$/', $charset);
	}

	function compat_page_letter($m)
	{
		$table =& compat_latin1_table(false);
		if (isset($table[$m[0]]))
			return $table[$m[0]];
		$bytes = array_values(unpack('C*', $m[0]));
		$point = $bytes[0] & (0xFF >> (count($bytes) + 1));
		for ($i = 1; $i < count($bytes); $i++)
			$point = ($point << 6) | ($bytes[$i] & 0x3F);
		return '&#' . $point . ';';
	}

	// Text the server sent as UTF-8, in the pages' code page
	function compat_page_text($text)
	{
		$state =& compat_text_state();
		if (!$state['sent'] || !is_string($text) || !preg_match('/[\x80-\xFF]/', $text))
			return $text;
		$page = preg_replace_callback('/[\xC0-\xF7][\x80-\xBF]*/', 'compat_page_letter', $text);
		return $page === null ? $text : $page;
	}

	function &compat_text_state()
	{
		static $state = array('sent' => false, 'references' => array(), 'held' => array(), 'bytes' => array(), 'escapes' => array(), 'literals' => array(),
			'columns' => array());
		return $state;
	}

	// Which of the letters (code points) a character set holds: those the
	// server converts into the set and back unchanged. Each is asked once a
	// request, the pages' own letters with the first, and with them the
	// ASCII characters a set other than Unicode's may lack. Of a set of one
	// byte a letter (latin2, cp1251, ...) the byte of each letter it holds
	// is kept too, so that a value is sent in the column's own bytes, and
	// the escape of a LIKE pattern: what the server makes of the backslash,
	// or "?", which every set holds, where the set holds the backslash but
	// the server's LIKE there does not take it for the escape (sjis writes
	// it in two bytes of its own and escapes with the byte of ASCII's).
	function compat_held($charset, $points)
	{
		$state =& compat_text_state();
		$held =& $state['held'];
		$ask = array();
		if (!isset($held[$charset])) {
			$held[$charset] = array();
			$state['bytes'][$charset] = array();
			$state['escapes'][$charset] = '\\';
			for ($byte = 0x80; $byte < 0x100; $byte++)
				$ask[compat_page_point($byte)] = true;
			foreach (compat_unicode_set($charset) ? array() : compat_variant_points() as $point)
				$ask[$point] = true;
		}
		foreach ($points as $point) {
			if (!isset($held[$charset][$point]))
				$ask[$point] = true;
		}
		if ($ask) {
			$ask = array_keys($ask);
			$letters = '';
			foreach ($ask as $point)
				$letters .= compat_utf8($point);
			$letters = "_utf8mb4 X'" . bin2hex($letters) . "'";
			$result = mysql_query("select hex(convert(convert($letters using $charset) using utf8mb4)), hex(convert($letters using $charset)), "
				. "(select maxlen from information_schema.character_sets where character_set_name = '$charset'), "
				. "convert('_' using $charset) like convert('\\\\_' using $charset)");
			$row = $result ? mysql_fetch_row($result) : false;
			$back = array(array());
			if ($row && preg_match_all('/[\x00-\x7F]|[\xC0-\xF7][\x80-\xBF]*/', pack('H*', $row[0]), $back) != count($ask))
				$back = array(array());
			// A set that puts a letter beyond ASCII on an ASCII byte (a quote,
			// a backslash), or an ASCII character on another byte, is sent as
			// utf8mb4, never in its own bytes.
			$bytes = $row && $row[2] == 1 && strlen($row[1]) == 2 * count($ask);
			$single = $bytes && $state['bytes'][$charset] !== false;
			foreach ($ask as $i => $point) {
				$held[$charset][$point] = isset($back[0][$i]) && $back[0][$i] === compat_utf8($point);
				$byte = $bytes ? pack('H*', substr($row[1], 2 * $i, 2)) : '';
				if ($point == 0x5C && !$held[$charset][$point] && $bytes)
					$state['escapes'][$charset] = $byte;
				elseif ($point == 0x5C && $held[$charset][$point] && !$row[3])
					$state['escapes'][$charset] = '?';
				if ($single && $held[$charset][$point] && ($point >= 0x80 ? ord($byte) < 0x80 : $byte !== chr($point)))
					$single = false;
				elseif ($single && $held[$charset][$point])
					$state['bytes'][$charset][$point] = $byte;
			}
			if (!$single)
				$state['bytes'][$charset] = false;
		}
		$answer = array();
		foreach ($points as $point)
			$answer[$point] = $held[$charset][$point];
		return $answer;
	}

	function compat_reference($m)
	{
		$state =& compat_text_state();
		$state['references'][$m[0]] = intval($m[1]);
		return '';
	}

	// A value escaped for a quoted SQL text, written for a column of the
	// character set: a letter of the pages or a browser's reference of one,
	// and an ASCII character a national set may lack, is the letter where
	// the set holds it, its reference where it lacks it. latin1, the
	// statements' own set, holds every byte of the pages and none of the
	// letters they can carry only as references. A value with a letter
	// latin1 lacks is marked for a literal of the column's own set, its
	// bytes as the column keeps them, where that set has one byte a letter,
	// else for a utf8mb4 literal. A LIKE pattern ($pattern) is written with
	// the escape the server takes for the set; where the set holds the
	// backslash but escapes with another character, the pattern closes its
	// quoted text with an ESCAPE clause that names its escape, so that it
	// stands only between the quotes of a LIKE.
	function compat_server_text($escaped, $charset, $pattern = false)
	{
		$state =& compat_text_state();
		$escaped = (string)$escaped;
		$charset = strtolower((string)$charset);
		if (!$state['sent'] || compat_own_set($charset) || !compat_has_letters($escaped, $pattern))
			return $escaped;
		$ascii = compat_unicode_set($charset) ? array() : compat_variant_points();
		$letters = array();
		foreach (count_chars($escaped, 1) as $byte => $count) {
			if ($byte >= 0x80 || ($byte != 0x5C && in_array($byte, $ascii)))
				$letters[chr($byte)] = compat_page_point($byte);
		}
		// a backslash of the value; the escaping's own stand before a quote or a 0
		if ($ascii && strpos($escaped, '\\\\') !== false)
			$letters['\\\\'] = 0x5C;
		if (strpos($escaped, '&#') !== false) {
			$state['references'] = array();
			preg_replace_callback('/&#([1-9][0-9]{0,6});/', 'compat_reference', $escaped);
			foreach ($state['references'] as $reference => $point) {
				if (compat_browser_letter($point))
					$letters[$reference] = $point;
			}
			$state['references'] = array();
		}
		if ($pattern && $ascii) {
			$held = compat_held($charset, array(0x5C));
			$escape = $state['escapes'][$charset];
			if ($escape !== '\\')
				return compat_server_text(compat_like_pattern($escaped, $escape), $charset) . ($held[0x5C] ? "' escape '$escape" : '');
		}
		if (!$letters)
			return $escaped;
		$held = compat_held($charset, array_values($letters));
		$map = array();
		$marked = false;
		foreach ($letters as $text => $point) {
			$reference = substr($text, 0, 2) == '&#';
			if (!$held[$point] && !$reference)
				$map[$text] = '&#' . $point . ';';
			elseif ($held[$point] && $reference)
				$marked = true;
		}
		if (!$marked)
			return $map ? strtr($escaped, $map) : $escaped;
		$bytes = $state['bytes'][$charset];
		$literal = $bytes === false ? 'utf8mb4' : $charset;
		foreach ($letters as $text => $point) {
			if ($held[$point] && $point >= 0x80)
				$map[$text] = $bytes === false ? compat_utf8($point) : $bytes[$point];
		}
		$state['literals'][$literal] = true;
		return "\0" . $literal . "\0" . strtr($escaped, $map);
	}

	// A LIKE pattern escaped for SQL, for a set whose pattern escape is not
	// the backslash: the same wildcards and the same characters, each one
	// that the backslash escaped, and the set's escape itself, escaped with
	// the set's escape. A backslash that the pattern takes as itself stays
	// one, written as any character the set lacks.
	function compat_like_pattern($escaped, $escape)
	{
		$pattern = stripslashes($escaped);
		$written = '';
		for ($i = 0; $i < strlen($pattern); $i++) {
			$c = $pattern[$i];
			if ($c == '\\' && $i + 1 < strlen($pattern))
				$c = $pattern[++$i];
			elseif ($c == '%' || $c == '_') {
				$written .= $c;
				continue;
			}
			$written .= ($c == '%' || $c == '_' || $c == $escape ? $escape : '') . $c;
		}
		return addslashes($written);
	}

	// A marked value's literal set and its text, or null for a value
	// without a mark
	function compat_marked($escaped)
	{
		if (substr($escaped, 0, 1) !== "\0" || ($end = strpos($escaped, "\0", 1)) === false)
			return null;
		return array(substr($escaped, 1, $end - 1), substr($escaped, $end + 1));
	}

	// The pages' text of a marked value's letters: the bytes of a set of
	// one byte a letter, or UTF-8, as the pages' bytes and references
	function compat_marked_text($marked)
	{
		$state =& compat_text_state();
		if ($marked[0] == 'utf8mb4')
			return compat_page_text($marked[1]);
		$page = array();
		foreach ((array)$state['bytes'][$marked[0]] as $point => $byte) {
			if ($point >= 0x80)
				$page[$byte] = compat_page_byte($point);
		}
		return strtr($marked[1], $page);
	}

	// A letter in the pages' text: its byte, or its reference
	function compat_page_byte($point)
	{
		if ($point < 0x80)
			return chr($point);
		$table =& compat_latin1_table(false);
		$utf8 = compat_utf8($point);
		return isset($table[$utf8]) ? $table[$utf8] : '&#' . $point . ';';
	}

	// The text that an escaped value stands for, each letter one character:
	// the length a column counts.
	function compat_letters($escaped)
	{
		$escaped = (string)$escaped;
		$marked = compat_marked($escaped);
		if ($marked === null)
			return stripslashes($escaped);
		if ($marked[0] != 'utf8mb4')
			return stripslashes($marked[1]);
		$text = strtr(stripslashes($marked[1]), compat_latin1_table(false));
		return preg_replace('/[\xC0-\xF7][\x80-\xBF]*/', '?', $text);
	}

	// The pages' text that an escaped value stands for
	function compat_posted_text($escaped)
	{
		$escaped = (string)$escaped;
		$marked = compat_marked($escaped);
		return $marked === null ? stripslashes($escaped) : compat_marked_text(array($marked[0], stripslashes($marked[1])));
	}

	// A statement whose quoted texts hold marked values: each such text is
	// a literal of its value's set. A NUL anywhere else is no mark of ours:
	// such a statement is not sent.
	function compat_statement($query)
	{
		$state =& compat_text_state();
		if (strpos($query, "\0") === false)
			return $query;
		foreach ($state['literals'] as $literal => $used)
			$query = str_replace("'\0" . $literal . "\0", " _" . $literal . "'", $query);
		return strpos($query, "\0") === false ? $query : '';
	}

	// The character set of a table's column, from the server's catalogue,
	// read once a request for each table; '' where it is not known.
	function compat_column_charset($database, $table, $column)
	{
		$state =& compat_text_state();
		$names = $database . "\0" . $table;
		if (preg_match('/[^A-Za-z0-9_$\x00]/', $names . $column))
			return '';
		if (!isset($state['columns'][$names])) {
			$state['columns'][$names] = array();
			$result = mysql_query("select column_name, character_set_name from information_schema.columns where table_schema='$database' and table_name='$table'");
			while ($result && ($row = mysql_fetch_row($result)))
				$state['columns'][$names][strtolower($row[0])] = (string)$row[1];
		}
		$column = strtolower($column);
		return isset($state['columns'][$names][$column]) ? strtolower($state['columns'][$names][$column]) : '';
	}

	// A value read from a column that lacks a letter of the pages, or an
	// ASCII character a national set may lack, holds that character's
	// reference, as compat_server_text() wrote it: the character.
	function compat_stored_letters($value, $field)
	{
		if (!is_string($value) || strpos($value, '&#') === false || !is_object($field) || $field->orgname == ''
				|| !preg_match_all('/&#([1-9][0-9]{1,3});/', $value, $m))
			return $value;
		$points = array();
		foreach (array_unique($m[1]) as $number) {
			$point = intval($number);
			if (in_array($point, compat_variant_points()) || ($point >= 0xA0 && ($point <= 0xFF || in_array($point, compat_latin1_points()))))
				$points['&#' . $number . ';'] = $point;
		}
		$charset = $points ? compat_column_charset($field->db, $field->orgtable, $field->orgname) : '';
		if (compat_own_set($charset))
			return $value;
		if (compat_unicode_set($charset))
			$points = array_filter($points, 'compat_beyond_ascii');
		if (!$points)
			return $value;
		$held = compat_held($charset, array_values($points));
		$map = array();
		foreach ($points as $reference => $point) {
			if (!$held[$point])
				$map[$reference] = compat_page_byte($point);
		}
		return $map ? strtr($value, $map) : $value;
	}

	function compat_beyond_ascii($point)
	{
		return $point >= 0x80;
	}

	// HTML of the pages' text in which a reference that stands for a letter
	// is that reference again: the page shows the letter, and any other
	// reference as the text it is.
	function compat_html_letters($html)
	{
		if (strpos($html, '&amp;#') === false)
			return $html;
		$letters = preg_replace_callback('/&amp;(#([1-9][0-9]{0,6});)/', 'compat_html_letter', $html);
		return $letters === null ? $html : $letters;
	}

	function compat_html_letter($m)
	{
		return compat_browser_letter(intval($m[2])) ? '&' . $m[1] : $m[0];
	}

	// The MySQL client functions over mysqli. As before: one link per set of
	// credentials, reused by later connects; the last link connected is the
	// default of every call without one; values come as strings (NULL as
	// null); failures give false and their text through mysql_error(), never
	// an exception; statements are read as latin1 and results come as the
	// pages' text (above).
	if (!function_exists('mysql_connect')) {
		if (!defined('MYSQL_ASSOC')) {
			define('MYSQL_ASSOC', 1);
			define('MYSQL_NUM', 2);
			define('MYSQL_BOTH', 3);
		}
		if (function_exists('mysqli_report'))
			mysqli_report(MYSQLI_REPORT_OFF);

		// The links by "server|user|password", the default link and the
		// outcome of the last connect.
		function &compat_mysql()
		{
			static $state = array('links' => array(), 'default' => null, 'error' => '', 'errno' => 0);
			return $state;
		}

		function compat_link($link)
		{
			$state =& compat_mysql();
			return is_object($link) ? $link : $state['default'];
		}

		function compat_result($result)
		{
			return is_object($result) ? $result : null;
		}

		function mysql_connect($server = null, $username = null, $password = null, $new_link = false, $client_flags = 0)
		{
			$state =& compat_mysql();
			$key = $server . '|' . $username . '|' . $password;
			if (!$new_link && isset($state['links'][$key])) {
				$state['default'] = $state['links'][$key];
				return $state['default'];
			}
			// "host", "host:port", "host:/socket", ":/socket", "host:port:/socket"
			$host = (string)$server;
			$port = null;
			$socket = null;
			$colon = strpos($host, ':');
			if ($colon !== false) {
				$rest = substr($host, $colon + 1);
				$host = substr($host, 0, $colon);
				if (substr($rest, 0, 1) == '/') {
					$socket = $rest;
				} else {
					$port = intval($rest);
					$colon = strpos($rest, ':');
					if ($colon !== false)
						$socket = substr($rest, $colon + 1);
				}
			}
			$link = mysqli_init();
			if (defined('MYSQLI_OPT_INT_AND_FLOAT_NATIVE'))
				mysqli_options($link, MYSQLI_OPT_INT_AND_FLOAT_NATIVE, 0);
			// latin1 from the greeting on: no statement of its own
			mysqli_options($link, MYSQLI_SET_CHARSET_NAME, 'latin1');
			if (!@mysqli_real_connect($link, $host == '' ? null : $host,
					$username === null ? null : (string)$username, $password === null ? null : (string)$password,
					null, $port ? $port : null, $socket, intval($client_flags))) {
				$state['error'] = mysqli_connect_error();
				$state['errno'] = mysqli_connect_errno();
				return false;
			}
			$state['error'] = '';
			$state['errno'] = 0;
			$text =& compat_text_state();
			$text['sent'] = @mysqli_query($link, "set character_set_results = utf8mb4") === true;
			$state['links'][$key] = $link;
			$state['default'] = $link;
			return $link;
		}

		function mysql_close($link = null)
		{
			$state =& compat_mysql();
			$l = compat_link($link);
			if (!$l)
				return false;
			foreach ($state['links'] as $key => $open) {
				if ($open === $l)
					unset($state['links'][$key]);
			}
			if ($state['default'] === $l)
				$state['default'] = null;
			return @mysqli_close($l);
		}

		function mysql_select_db($database_name, $link = null)
		{
			$l = compat_link($link);
			return $l ? @mysqli_select_db($l, (string)$database_name) : false;
		}

		function mysql_query($query, $link = null)
		{
			$l = compat_link($link);
			if (!$l)
				return false;
			// mysqli refuses an empty query before sending it; the server
			// answers it as it always did, with "Query was empty".
			$query = compat_statement((string)$query);
			return @mysqli_query($l, $query == '' ? ' ' : $query);
		}

		function mysql_error($link = null)
		{
			$state =& compat_mysql();
			$l = compat_link($link);
			return $l ? compat_page_text(mysqli_error($l)) : $state['error'];
		}

		function mysql_errno($link = null)
		{
			$state =& compat_mysql();
			$l = compat_link($link);
			return $l ? mysqli_errno($l) : $state['errno'];
		}

		function mysql_insert_id($link = null)
		{
			$l = compat_link($link);
			return $l ? mysqli_insert_id($l) : false;
		}

		// The server's id of the connection, as it said in its greeting: still
		// known once the connection is lost
		function mysql_thread_id($link = null)
		{
			$l = compat_link($link);
			return $l ? mysqli_thread_id($l) : false;
		}

		function mysql_affected_rows($link = null)
		{
			$l = compat_link($link);
			return $l ? mysqli_affected_rows($l) : -1;
		}

		// What the last statement did, as the server tells it ("Rows
		// matched: 1  Changed: 0  Warnings: 0"); false when it tells nothing.
		function mysql_info($link = null)
		{
			$l = compat_link($link);
			$info = $l ? mysqli_info($l) : null;
			return $info === null ? false : $info;
		}

		function mysql_fetch_array($result, $result_type = MYSQL_BOTH)
		{
			$r = compat_result($result);
			if (!$r)
				return false;
			$mode = MYSQLI_BOTH;
			if ($result_type == MYSQL_ASSOC)
				$mode = MYSQLI_ASSOC;
			elseif ($result_type == MYSQL_NUM)
				$mode = MYSQLI_NUM;
			$row = mysqli_fetch_array($r, $mode);
			return $row === null ? false : compat_page_row($r, $row);
		}

		// A row's values and names in the pages' text; a binary column's
		// bytes as they are.
		function compat_page_row($result, $row)
		{
			$text =& compat_text_state();
			$all = implode('', array_keys($row)) . implode('', $row);
			$references = strpos($all, '&#') !== false;
			if (!$text['sent'] || (!$references && !preg_match('/[\x80-\xFF]/', $all)))
				return $row;
			$fields = array();
			foreach (mysqli_fetch_fields($result) as $i => $f) {
				$fields[$i] = $f;
				$fields[$f->name] = $f;
			}
			$page = array();
			foreach ($row as $key => $value) {
				$f = $fields[$key];
				if ($f->charsetnr != 63) {
					$value = compat_page_text($value);
					if ($references)
						$value = compat_stored_letters($value, $f);
				}
				$page[compat_page_text($key)] = $value;
			}
			return $page;
		}

		function mysql_fetch_row($result)
		{
			return mysql_fetch_array($result, MYSQL_NUM);
		}

		function mysql_fetch_assoc($result)
		{
			return mysql_fetch_array($result, MYSQL_ASSOC);
		}

		function mysql_num_rows($result)
		{
			$r = compat_result($result);
			return $r ? mysqli_num_rows($r) : false;
		}

		function mysql_num_fields($result)
		{
			$r = compat_result($result);
			return $r ? mysqli_num_fields($r) : false;
		}

		function compat_field($result, $field_offset)
		{
			$r = compat_result($result);
			$i = intval($field_offset);
			if (!$r || $i < 0 || $i >= mysqli_num_fields($r))
				return false;
			return mysqli_fetch_field_direct($r, $i);
		}

		function mysql_field_name($result, $field_offset)
		{
			$f = compat_field($result, $field_offset);
			return $f ? compat_page_text($f->name) : false;
		}

		// The type names of the old client library.
		function mysql_field_type($result, $field_offset)
		{
			$f = compat_field($result, $field_offset);
			if (!$f)
				return false;
			switch ($f->type) {
			case MYSQLI_TYPE_STRING:
			case MYSQLI_TYPE_VAR_STRING:
				return 'string';
			case MYSQLI_TYPE_TINY:
			case MYSQLI_TYPE_SHORT:
			case MYSQLI_TYPE_LONG:
			case MYSQLI_TYPE_LONGLONG:
			case MYSQLI_TYPE_INT24:
				return 'int';
			case MYSQLI_TYPE_FLOAT:
			case MYSQLI_TYPE_DOUBLE:
			case MYSQLI_TYPE_DECIMAL:
			case MYSQLI_TYPE_NEWDECIMAL:
				return 'real';
			case MYSQLI_TYPE_TIMESTAMP:
				return 'timestamp';
			case MYSQLI_TYPE_YEAR:
				return 'year';
			case MYSQLI_TYPE_DATE:
			case MYSQLI_TYPE_NEWDATE:
				return 'date';
			case MYSQLI_TYPE_TIME:
				return 'time';
			case MYSQLI_TYPE_SET:
				return 'set';
			case MYSQLI_TYPE_ENUM:
				return 'enum';
			case MYSQLI_TYPE_GEOMETRY:
				return 'geometry';
			case MYSQLI_TYPE_DATETIME:
				return 'datetime';
			case MYSQLI_TYPE_TINY_BLOB:
			case MYSQLI_TYPE_MEDIUM_BLOB:
			case MYSQLI_TYPE_LONG_BLOB:
			case MYSQLI_TYPE_BLOB:
				return 'blob';
			case MYSQLI_TYPE_NULL:
				return 'null';
			}
			return 'unknown';
		}
	}

	// The POSIX expression functions over preg. The subject is one line to
	// them: "." matches a line feed, "^" and "$" only the ends of the text.
	if (!function_exists('ereg')) {
		function compat_pattern($pattern, $icase)
		{
			return "\x01" . str_replace("\x01", '\x01', (string)$pattern) . "\x01sD" . ($icase ? 'i' : '');
		}

		// Gives the length of the match, or 1 when it is empty or regs is not
		// wanted; regs gets the match and each group, false for one that is
		// empty or took no part, and is left alone when nothing matches.
		function compat_ereg($pattern, $string, &$regs, $wanted, $icase)
		{
			$flags = PREG_OFFSET_CAPTURE | (defined('PREG_UNMATCHED_AS_NULL') ? PREG_UNMATCHED_AS_NULL : 0);
			if (!preg_match(compat_pattern($pattern, $icase), (string)$string, $m, $flags))
				return false;
			if (!$wanted)
				return 1;
			$regs = array();
			for ($i = 0; $i < count($m); $i++)
				$regs[$i] = $m[$i][1] >= 0 && $m[$i][0] != '' ? $m[$i][0] : false;
			return strlen($m[0][0]) > 0 ? strlen($m[0][0]) : 1;
		}

		function ereg($pattern, $string, &$regs = null)
		{
			return compat_ereg($pattern, $string, $regs, func_num_args() > 2, false);
		}

		function eregi($pattern, $string, &$regs = null)
		{
			return compat_ereg($pattern, $string, $regs, func_num_args() > 2, true);
		}

		// The replacement knows "\0" to "\9" and nothing else: every other
		// backslash and every "$" stand for themselves.
		function compat_replacement($replacement)
		{
			$replacement = (string)$replacement;
			$out = '';
			for ($i = 0; $i < strlen($replacement); $i++) {
				$c = $replacement[$i];
				$next = $i + 1 < strlen($replacement) ? $replacement[$i + 1] : '';
				if ($c == '\\' && $next != '' && strpos('0123456789', $next) !== false) {
					$out .= '${' . $next . '}';
					$i++;
				} elseif ($c == '\\' || $c == '$') {
					$out .= '\\' . $c;
				} else {
					$out .= $c;
				}
			}
			return $out;
		}

		function compat_ereg_replace($pattern, $replacement, $string, $icase)
		{
			$replaced = preg_replace(compat_pattern($pattern, $icase), compat_replacement($replacement), (string)$string);
			return $replaced === null ? false : $replaced;
		}

		function ereg_replace($pattern, $replacement, $string)
		{
			return compat_ereg_replace($pattern, $replacement, $string, false);
		}

		function eregi_replace($pattern, $replacement, $string)
		{
			return compat_ereg_replace($pattern, $replacement, $string, true);
		}
	}
?>
