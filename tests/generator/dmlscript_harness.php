<?php
// Runs one function of a generated record script against stand-ins for
// lib.php, the MySQL functions and the selector classes of datalist.php, and
// reports every statement, the upload calls and the upload folder's files.
// The test appends datalist.php's own HTMLEscape() to this file.
error_reporting(E_ALL & ~E_NOTICE & ~E_WARNING & ~E_DEPRECATED);
$in = json_decode(file_get_contents($argv[1]), true);
$dir = $in['dir'];
$HTTP_POST_VARS = $in['post'];
$HTTP_GET_VARS = array();
$HTTP_SERVER_VARS = array();
$HTTP_POST_FILES = array();
$Translation = array('ImageFolder' => $dir . '/', 'error:' => 'Error:', 'field not null' => 'is required',
	'pkfield empty' => 'key missing', "couldn't delete" => 'refused <RelatedRecords> <TableName>',
	'month names' => 'M', 'upload image' => 'Up', 'remove image' => 'Rm');
$GLOBALS['trace'] = array();
function files() { global $dir; $f = array_values(array_diff(scandir($dir), array('.', '..', 'in.json', 't.php', 'h.php', 't_templateDV.html', 'things_templateDV.html'))); sort($f); return implode(',', $f); }
function get_magic_quotes_gpc() { global $in; return $in['magic']; }
// What the last statement did is told only until the next one runs, as the
// server tells it: lib.php's locks run statements of their own.
function sql($s, $assoc = 1) { $GLOBALS['trace'][] = array('sql' => $s, 'files' => files()); $GLOBALS['last'] = $s; return $s; }
function last($kind) { return strpos((string)@$GLOBALS['last'], $kind) === 0; }
function answer($r) { global $in; return isset($in['rows'][$r]) ? $in['rows'][$r] : false; }
function mysql_fetch_row($r) { return answer($r); }
function mysql_fetch_array($r) { return answer($r); }
function mysql_insert_id() { return last('insert ') ? 42 : 0; }
function StyleSheet() { return ''; }
// lib.php's escaping of a text for its column, shown where it matters:
// a value with a character reference names the column it is written for
function ColumnText($table, $field, $v) { return strpos($v, "&#") === false ? $v : "<$table.$field>$v"; }
function PrepareUploadedFile($name, $max, $types, $nr, $current = null) {
	global $in, $dir;
	$GLOBALS['trace'][] = array('upload' => "$name $max $types " . ($nr ? 'keep' : 'rename') . (func_num_args() > 4 ? " [$current]" : ''));
	if (!isset($in['uploads'][$name])) return '';
	file_put_contents($dir . '/' . $in['uploads'][$name], 'new');
	return $in['uploads'][$name];
}
// lib.php's end of record work: the record stored, the stored files the
// script hands over go
function KeepUploadedFiles($unlink = array()) {
	global $dir;
	$GLOBALS['trace'][] = array('keep' => files(), 'unlink' => implode(',', str_replace($dir . '/', '', $unlink)));
	foreach ($unlink as $f) @unlink($f);
	$GLOBALS['last'] = 'do release_lock';
}
// The locks of the names a request's files touch, as asked for, and the
// stored names read under them: a field's, as the test gives the row of
// "select field from table where key='value'", when the request brings it a
// file or ticks its remove box (or removes the record); the rows the last
// statement matched and deleted, as the test gives them.
function LockUploadNames($kept, $table = '', $key = '', $value = '', $stored = array(), $removed = false) {
	global $in, $HTTP_POST_VARS;
	$GLOBALS['trace'][] = array('lock' => '[' . implode(',', $kept) . "] $table $key $value [" . implode(',', $stored) . ']' . ($removed ? ' removed' : ''));
	$GLOBALS['last'] = 'select get_lock';
	$files = array();
	foreach ($stored as $f) {
		$row = answer("select $f from $table where $key='$value'");
		$touched = $removed || isset($in['uploads'][$f]) || @$HTTP_POST_VARS[$f . '_remove'] == 1;
		$files[$f] = $touched && $row ? $row[0] : '';
	}
	return $files;
}
// The condition of the record whose names were read, shown in the statement
function LockedRecord() { return ' <as read>'; }
function mysql_affected_rows() { global $in; return last('delete ') ? $in['affected'] : 0; }
function RefuseDeletedRecord() { global $in; if (last('update ') && $in['matched'] == 0) { echo 'record gone'; exit; } }
// lib.php's value checks, traced; a value holding "refused" stands for one
// its column cannot hold and ends the request as lib.php would.
function check($what, $value, $caption) {
	$GLOBALS['trace'][] = array('check' => "$what $caption", 'files' => files());
	if (strpos((string)$value, 'refused') !== false) { echo "refused '$caption'"; exit; }
}
function CheckIntegerValue($f, $v, $caption, $min, $max) { check("$f integer $min $max", $v, $caption); }
function CheckNumberValue($f, $v, $caption, $min, $max, $decimals) { check("$f number $min $max $decimals", $v, $caption); }
function CheckFloatValue($f, $v, $caption, $min, $max, $length, $decimals, $typeMax) { check("$f float $min $max $length $decimals", $v, $caption); }
function CheckTextValue($f, $v, $caption, $length, $binary = false) { check("$f text $length" . ($binary ? ' binary' : ''), $v, $caption); }
function CheckDateValue($f, $v, $caption) { check("$f date", $v, $caption); }
function CheckDateTimeValue($f, $v, $caption) { check("$f datetime", $v, $caption); }
function CheckTimeValue($f, $v, $caption) { check("$f time", $v, $caption); }
function CheckYearValue($f, $v, $caption) { check("$f year", $v, $caption); }
class DataCombo { var $Query, $SelectName, $SelectedData, $HTML = '', $MatchText = '';
	function Render() { global $in; $this->HTML = 'select'; $this->MatchText = HTMLEscape($in['match']); } }
class Combo { var $ListType, $ListBoxHeight, $RadiosPerLine, $ListItem, $ListData, $SelectName, $AllowNull = true, $SelectedData, $HTML = '';
	function Render() { $this->HTML = 'list:' . implode('|', $this->ListData); } }
class DateCombo { var $DateFormat, $MinYear, $MaxYear, $DefaultDate, $MonthNames, $CSSOptionClass, $CSSSelectedClass, $NamePrefix;
	function GetHTML($readOnly = false) { return $readOnly ? $this->DefaultDate : 'date:' . $this->DateFormat; } }
function report() { global $result; echo "\n#RESULT#" . json_encode(array('trace' => $GLOBALS['trace'], 'result' => $result, 'files' => files()), JSON_INVALID_UTF8_SUBSTITUTE); }
register_shutdown_function('report');
chdir($dir);
include($dir . '/t.php');
$result = eval('return ' . $in['call'] . ';');
