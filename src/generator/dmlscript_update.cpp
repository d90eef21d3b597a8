// delete() and update() of the record script.
#include "generator/dmlscript.h"

#include "generator/escape.h"
#include "tpl/dml_php.h"

namespace tess::dml {

namespace dml_php = tpl::dml_php;

ChildLookups childLookups(const MyDB &db)
{
    ChildLookups lookups;
    for (const TablePtr &ct : db.Tables)
        for (const FieldPtr &cf : ct->Fields)
            lookups[cf->ParentTable].append({ct.get(), cf.get()});
    return lookups;
}

namespace {

// The upload fields whose stored files go with their record or with a new
// file.
QString deletedFileFields(const MyTable &t)
{
    return uploadFieldList(t, [](const MyField &f) { return f.pDeleteFiles; });
}

} // namespace

void emitDelete(Script &s)
{
    const MyTable &t = s.table;
    s.put(dml_php::deleteHead);
    emitSelectedIdEscape(s);
    s.out.blank();

    // Every field of the project that looks up this table, the table itself
    // included.
    const ChildLookups ownLookups = s.children ? ChildLookups() : childLookups(s.run.db);
    const ChildLookups &lookups = s.children ? *s.children : ownLookups;
    const auto found = lookups.constFind(t.Name);
    if (found != lookups.constEnd()) {
        for (const auto &[ct, cf] : *found) {
            s.tick();
            s.put(dml_php::childCheck, {{u"childTable", ct->Name},
                                        {u"childField", cf->Name},
                                        {u"parentKey", cf->ParentIDField},
                                        {u"table", t.Name},
                                        {u"key", s.pk.Name}});
        }
    }

    if (anyDeletedFiles(t))
        s.put(dml_php::deleteLock, {{u"table", t.Name}, {u"key", s.pk.Name}, {u"stored", deletedFileFields(t)}});
    for (const FieldPtr &fp : t.Fields) {
        const MyField &f = *fp;
        s.tick();
        if (isUpload(f) && f.pDeleteFiles)
            s.putField(dml_php::deleteStoredFile, f);
    }

    // A key may have gone to another record since the stored names were read.
    s.put(anyDeletedFiles(t) ? dml_php::lockedDeleteStatement : dml_php::deleteStatement, {{u"table", t.Name}, {u"key", s.pk.Name}});
    // The files go with the record only: not when another request deleted
    // it first.
    if (anyDeletedFiles(t)) {
        s.put(dml_php::deletedRecordOnly);
        s.put(dml_php::keepUploadsUnlinking);
    }
    s.put(dml_php::functionEnd);
}

void emitUpdate(Script &s)
{
    const MyTable &t = s.table;
    s.put(dml_php::updateHead);
    emitSelectedIdEscape(s);
    emitRequestValues(s);
    emitValueChecks(s);
    // The values insert() requires, before any file is stored or removed.
    // An upload field keeps its file when no new one is sent, unless its
    // remove box is ticked.
    if (!s.pk.pAutoIncrement && isPosted(s.pk))
        emitKeyCheck(s);
    for (const FieldPtr &fp : t.Fields) {
        s.tick();
        if (isRequired(*fp) && isUpload(*fp))
            emitRequiredUploadCheck(s, *fp);
        else if (isRequired(*fp))
            emitRequiredCheck(s, *fp);
    }
    s.out.blank();

    // The stored names that the upload sections use: of the files that go,
    // and the record's own file that a kept name may replace.
    const QString kept = keptNameFields(t);
    const QString stored = uploadFieldList(t, [](const MyField &f) { return f.pDeleteFiles || f.pNoFileRename; });
    if (!stored.isEmpty())
        s.put(dml_php::updateLock, {{u"kept", kept}, {u"table", t.Name}, {u"key", s.pk.Name}, {u"stored", stored}});
    for (const FieldPtr &fp : t.Fields) {
        const MyField &f = *fp;
        s.tick();
        if (!isUpload(f))
            continue;
        s.putField(dml_php::updateUploadRemoved, f);
        if (f.pDeleteFiles)
            s.putField(dml_php::updateRemovedFile, f);
        s.put(dml_php::updateUploadSent);
        const QString max = maxUploadSize(f);
        const QString types = phpSq(f.pUploadFileTypes);
        if (f.pNoFileRename)
            s.put(dml_php::updateUploadKeptName, {{u"field", f.Name}, {u"maxSize", max}, {u"fileTypes", types}});
        else
            s.put(dml_php::updateUploadRenamed, {{u"field", f.Name}, {u"maxSize", max}, {u"fileTypes", types}});
        if (f.pDeleteFiles)
            s.putField(dml_php::updateReplacedFile, f);
        s.put(dml_php::updateUploadEnd);
        if (hasValueCheck(f))
            emitValueCheck(s, f);
    }

    Lines terms;
    for (const FieldPtr &fp : t.Fields) {
        const MyField &f = *fp;
        s.tick();
        if (isUpload(f))
            fill(terms, dml_php::uploadTerm, {{u"field", f.Name}});
        else if (isPosted(f))
            fill(terms, dml_php::postedTerm, {{u"field", f.Name}});
    }
    // Nothing to set: no statement (and no stored file changes either, as
    // every upload field has a term).
    if (!terms.isEmpty()) {
        // The last term's `, "` gives way to the statement's end.
        terms.chop(3);
        s.put(stored.isEmpty() ? dml_php::updateStatement : dml_php::lockedUpdateStatement,
              {{u"table", t.Name}, {u"terms", terms.view()}, {u"key", s.pk.Name}});
        // The old files go once the record is stored.
        if (anyDeletedFiles(t))
            s.put(dml_php::keepUploadsUnlinking);
        else if (anyUploads(t))
            s.put(dml_php::keepUploads);
    }
    s.put(dml_php::functionEnd);
}

} // namespace tess::dml
