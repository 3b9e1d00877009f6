/*
 * kalmir.h - public interface of the record-store library libkalmir.so.
 *
 * A table is one SQLite 3 database file (extension ".dbd") holding a tree of
 * categories (folders) and records (entries). Every node, category or record,
 * has an id, a name and any number of text fields (index 0..KALMIR_MAX_FIELDS-1).
 * All texts are zero-terminated UTF-8 strings; texts of any length are stored whole.
 *
 * Conventions for every entry point:
 *  - Table handles, view handles and ids are 32-bit integers. Handle 0 is "no table".
 *  - Id KALMIR_ROOT (-2) names the root in category calls; KALMIR_NONE (-1) means
 *    "no node" (no parent in answers, the root for KALMIR_BuildCategoryTree).
 *  - Unknown handles, views, ids and fields give the documented failure value
 *    (0, -1 or NULL) and set the last error (KALMIR_GetLastError).
 *  - Every call that would change the file of a table opened read-only gives its
 *    failure value with the last error KALMIR_ERROR_READ_ONLY and changes nothing.
 *  - Every write is one SQLite transaction (or part of a batch, see
 *    KALMIR_ExecAction); a table locked by another connection is waited for
 *    (30 s, or the option "LockWait"), so two processes sharing a table lose no
 *    write. A write still blocked after that changes nothing and fails with
 *    KALMIR_ERROR_BUSY (KALMIR_SetData, a rename or move by KALMIR_SetCategoryInfo,
 *    KALMIR_DeleteRecord, a batch's begin); opening a table that another
 *    connection keeps locked against reading fails after the same wait, also with
 *    KALMIR_ERROR_BUSY.
 *  - Texts returned by the library belong to it and stay valid until the next call
 *    into the library; copy them at once and never free them.
 *  - Lists returned by KALMIR_GetCategoryChildList are released with
 *    KALMIR_GetCategoryDeleteChildList.
 *  - The library is not thread-safe: call it from one thread (the GUI thread).
 *  - Entry points marked "not supported" exist so that the program can resolve
 *    them; they do nothing and answer the failure value given, with the last
 *    error KALMIR_ERROR_NOT_SUPPORTED.
 *
 * Structures passed by address keep their field order; on a 64-bit system the
 * slots that hold pointers are pointer-sized (8 bytes), all other slots keep
 * their 32-bit (or 16/8-bit) width.
 */
#ifndef KALMIR_KALMIR_H
#define KALMIR_KALMIR_H

#include <stdint.h>

#if defined(KALMIR_BUILDING_LIBRARY)
#define KALMIR_API __attribute__((visibility("default")))
#else
#define KALMIR_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

#define KALMIR_ROOT (-2)
#define KALMIR_NONE (-1)
#define KALMIR_MAX_FIELDS 256

/* Last error codes (KALMIR_GetLastError). */
#define KALMIR_ERROR_NONE 0
#define KALMIR_ERROR_INVALID_HANDLE 1   /* unknown table handle */
#define KALMIR_ERROR_INVALID_ID 2       /* unknown record or category id */
#define KALMIR_ERROR_INVALID_FIELD 3    /* field index out of range */
#define KALMIR_ERROR_INVALID_VIEW 4     /* unknown view handle */
#define KALMIR_ERROR_INVALID_ARGUMENT 5 /* null pointer, bad mode or flag */
#define KALMIR_ERROR_NOT_A_TABLE 6      /* file missing, empty, truncated or no table */
#define KALMIR_ERROR_IO 7               /* SQLite or file system failure */
#define KALMIR_ERROR_REFUSED 8          /* e.g. a move into the node's own subtree */
#define KALMIR_ERROR_NOT_SUPPORTED 9    /* entry point without function */
#define KALMIR_ERROR_READ_ONLY 10       /* write on a table opened read-only */
#define KALMIR_ERROR_BUSY 11            /* table locked by another program; try later */

/*
 * CATEGORYINFO: exchanged with KALMIR_GetCategoryInfo. The caller zeroes it and sets
 * only the words it wants answered; every non-null pointer names a caller variable
 * that the library fills. 32-bit layout: ten 32-bit words (offsets 0..36); on 64-bit
 * the pointer slots are 8 bytes wide (natural alignment, 72 bytes in all).
 */
typedef struct CATEGORYINFO {
    int32_t hView;        /* in: view handle, 0 = no view (the table's own tree) */
    int32_t nReserved;    /* always 0 */
    int32_t* pIsCategory; /* out: 1 for a category (and the root), 0 for a record */
    char* pszName;        /* out: the node's name, zero-terminated, cut to nNameSize-1 bytes
                             at most, before a UTF-8 character, never inside one */
    int32_t nNameSize;    /* in: size of the pszName buffer in bytes */
    int32_t* pExpanded;   /* out: 1 when the node is open in hView; 0 without a view */
    int32_t* pParent;     /* out: parent id, -1 for a top-level node and for the root */
    int32_t* pLevel;      /* out: depth, 0 for a top-level node, -1 for the root */
    int32_t* pPosition;   /* out: visible position in hView (0 = first node below the
                             root); without a view the position in the fully opened
                             tree. The call FAILS when the node is hidden in the view
                             (a closed folder above it): a hidden node has no position. */
    int32_t* pChildCount; /* out: number of children (in hView, or in the table) */
} CATEGORYINFO;

/*
 * PrintFieldDef: field definition handed to KALMIR_AddField. Packed (no alignment
 * gaps), little-endian. 32-bit layout: 94 bytes, pointers at 82 and 86, a word at 90.
 * On 64-bit the two pointers take 8 bytes each (at 82 and 90), the last word lies at
 * 98, 102 bytes in all. The library copies what it needs during the call.
 */
#pragma pack(push, 1)
typedef struct PrintFieldDef {
    uint16_t nAlign;          /* 0: 0 left, 1 right, 2 centred (printed column) */
    uint16_t wReserved2;      /* 2 */
    uint32_t dwReserved4;     /* 4 */
    int32_t nReserved8;       /* 8: -1 */
    uint16_t nNumberKind;     /* 12: 0 text, 1 percentage (" %" appended when printed),
                                     2 amount (printed as stored) */
    uint32_t dwReserved14[4]; /* 14, 18, 22, 26 */
    uint8_t bReserved30[4];   /* 30..33 */
    uint32_t dwReserved34[4]; /* 34, 38, 42, 46 */
    uint8_t bReserved50[8];   /* 50..57 (the program sets 51 and 52 to 1) */
    uint32_t dwReserved58[6]; /* 58, 62, 66, 70, 74, 78 */
    const char* pszShortName; /* 82: short name of the field (KALMIR_GetFieldName) */
    const char* pszHeading;   /* 86 (64-bit: 90): column heading when printed */
    uint32_t dwReserved90;    /* 90 (64-bit: 98) */
} PrintFieldDef;
#pragma pack(pop)

/*
 * Callback of KALMIR_BuildCategoryTree: called once per reported node, inside the
 * call, in display order. parentId is -1 for a top-level node, level 0 for a
 * top-level node, position the node's visible position in the view. The return
 * value is ignored (the program returns the id).
 */
typedef int32_t (*KALMIR_TREECALLBACK)(int32_t parentId, int32_t id, int32_t level,
                                       int32_t position, void* context);

/* ---- library settings ------------------------------------------------------- */

/* Stores the application name (written as creator into printed PDF files). 1. */
KALMIR_API int32_t KALMIR_SetApplicationName(const char* name);
/* Not supported: 0. */
KALMIR_API int32_t KALMIR_SetNumericTPoints(int32_t enable);
/* Not supported: 0. */
KALMIR_API int32_t KALMIR_SetPathMapper(void* mapper);
/* Not supported: 0. */
KALMIR_API int32_t KALMIR_SetTryResolveDBReferencesLocal(int32_t enable);

/* ---- tables ----------------------------------------------------------------- */

/* Copies the open table into the file destPath (SQLite online backup). 1 or 0. */
KALMIR_API int32_t KALMIR_Backup(int32_t hDB, const char* destPath);
/*
 * Opens the table file path and returns its handle, or 0. The seven flags (named
 * in kalmir/table_fields.h, namespace open_flag):
 *  f1 (read-only): nonzero opens the table for reading only; writes then fail
 *                  with KALMIR_ERROR_READ_ONLY (open flags of views still change).
 *  f2 (create):    nonzero creates a new, empty table when the file is missing or
 *                  has zero length. Without it such a file gives 0.
 *  f3, f4:         reserved, pass 0; no effect.
 *  f5 (check):     nonzero runs SQLite's quick integrity check while opening; a
 *                  damaged table then gives 0.
 *  f6, f7:         reserved, pass 0; no effect.
 * A missing (without f2), empty (without f2), truncated or non-table file gives 0
 * and is left unchanged. The same file may be opened several times and by several
 * processes at once; each open gives its own handle.
 */
KALMIR_API int32_t KALMIR_OpenDB(const char* path, int32_t f1, int32_t f2, int32_t f3, int32_t f4,
                                 int32_t f5, int32_t f6, int32_t f7);
/* Closes the table and all its views. 1, or 0 for an unknown handle. */
KALMIR_API int32_t KALMIR_CloseDB(int32_t hDB);
/* Reads the table's tree and field texts again from its file, so that changes made
   by other handles and processes are seen (a handle keeps what it read until then,
   and sees its own writes at once). 1 or 0. */
KALMIR_API int32_t KALMIR_Load(int32_t hDB);
/* Every write is committed when its call returns; nothing is pending. 1 or 0. */
KALMIR_API int32_t KALMIR_Save(int32_t hDB);
/* Not supported (tables are neither encrypted nor compressed): 0. */
KALMIR_API int32_t KALMIR_GetPWDAndCompression(int32_t hDB, int32_t* pPassword,
                                               int32_t* pCompression);
/* Not supported: 0. */
KALMIR_API int32_t KALMIR_SetPWDAndCompression(int32_t hDB, const char* password,
                                               int32_t compression);
/* Not supported: 0. */
KALMIR_API int32_t KALMIR_ConfigurePWDAndCompression(int32_t hDB, void* parentWindow);

/* ---- fields ----------------------------------------------------------------- */

/* Defines (or redefines) field nField from *def: alignment, number kind, short name
   and heading are copied. reserved: pass 0. 1 or 0. */
KALMIR_API int32_t KALMIR_AddField(int32_t hDB, const PrintFieldDef* def, int32_t nField,
                                   int32_t reserved);
/* Number of defined fields (highest defined index + 1), or -1. */
KALMIR_API int32_t KALMIR_GetFieldSize(int32_t hDB);
/* Short name of a defined field, or NULL. */
KALMIR_API const char* KALMIR_GetFieldName(int32_t hDB, int32_t nField);
/* Fills *def with the stored definition (texts owned by the library). 1 or 0. */
KALMIR_API int32_t KALMIR_GetFieldInfo(int32_t hDB, int32_t nField, PrintFieldDef* def);
/* Index of the defined field with this short name (exact), or -1. */
KALMIR_API int32_t KALMIR_GetFieldIndex(int32_t hDB, const char* shortName);
/* 1 when both tables have the same field definitions (indices, names, alignment,
   number kind), else 0. */
KALMIR_API int32_t KALMIR_HasSameDataFields(int32_t hDB1, int32_t hDB2);

/* ---- records and categories ------------------------------------------------- */

/*
 * Adds a record (an entry) and returns its id (1 or more), or -1.
 *  parentId: the category to hold it, -2 for the root.
 *  r1, r2, r3: reserved, pass 0.
 *  afterId: the sibling after which the record goes; -1 puts it last.
 *  r5, r6: reserved (the program passes 1 and 0).
 */
KALMIR_API int32_t KALMIR_AddRecord(int32_t hDB, int32_t parentId, int32_t r1, int32_t r2,
                                    int32_t r3, int32_t afterId, int32_t r5, int32_t r6);
/* Adds a category named name below parentId (-2 root) after afterId (-1: last). Id or -1. */
KALMIR_API int32_t KALMIR_AddCategory(int32_t hDB, int32_t parentId, const char* name,
                                      int32_t afterId);
/* Copies a record (name and fields) and puts the copy right after it. New id or -1.
   Categories are not duplicated (-1). */
KALMIR_API int32_t KALMIR_DuplicateRecord(int32_t hDB, int32_t id);
/*
 * Deletes according to flags (bit values):
 *  1: the node itself;
 *  2: every sub-folder below it, at all levels;
 *  4: the entries whose folder is deleted (with 2: the entries at all levels;
 *     without 2: the entries directly in the node).
 * Children that are not deleted move up: they take the deleted folder's place in
 * its parent, in their order (a deleted sub-folder's kept entries likewise rise
 * to the nearest folder that stays). Nothing is ever lost that the flags keep.
 * The root cannot be deleted (flag 1 on -2 fails; flags 2 and 4 on -2 work on its
 * contents). r1..r3: reserved (the program passes 1, 0, 1).
 * Returns the number of nodes deleted (0 when the flags delete nothing), -1 on failure.
 */
KALMIR_API int32_t KALMIR_DeleteRecord(int32_t hDB, int32_t id, int32_t flags, int32_t r1,
                                       int32_t r2, int32_t r3);
/* mode 1: deletes every record and category (the field definitions stay);
   mode 0: deletes the records only, the categories stay. 1 or 0. */
KALMIR_API int32_t KALMIR_EmptyData(int32_t hDB, int32_t mode);
/* Writes text (NULL counts as "") into field nField of node id (record or category).
   r1..r3: reserved, pass 0. 1 or 0. */
KALMIR_API int32_t KALMIR_SetData(int32_t hDB, int32_t nField, const char* text, int32_t id,
                                  int32_t r1, int32_t r2, int32_t r3);
/* Text of field nField of node id: "" for a field never written, NULL for an unknown
   handle, id or field index. f1, f2: reserved (the program passes 0 or 1). */
KALMIR_API const char* KALMIR_GetData(int32_t hDB, int32_t nField, int32_t id, int32_t f1,
                                      int32_t f2);
/* 1 when id names a node of the table, else 0. */
KALMIR_API int32_t KALMIR_HasMember(int32_t hDB, int32_t id);
/* 1 when field nField of node id holds a non-empty text, else 0. */
KALMIR_API int32_t KALMIR_HasDataMember(int32_t hDB, int32_t id, int32_t nField);
/* First record after afterId (tree order; -1: from the start) whose field nField
   equals text exactly. Id or -1. */
KALMIR_API int32_t KALMIR_Seek(int32_t hDB, int32_t nField, const char* text, int32_t afterId);
/* Compares field nField of two nodes bytewise: -1, 0 or 1; 0 also on failure (see the
   last error). */
KALMIR_API int32_t KALMIR_Compare(int32_t hDB, int32_t id1, int32_t id2, int32_t nField);
/* Moves node id into category newParentId (-2 root), after afterId (-1: last). Refused
   (0) for the root and for a move into the node's own subtree. 1 or 0. */
KALMIR_API int32_t KALMIR_MoveChild(int32_t hDB, int32_t id, int32_t newParentId, int32_t afterId);
/* 1 when node id lies below ancestorId (-2: any node), else 0. */
KALMIR_API int32_t KALMIR_IsChildOf(int32_t hDB, int32_t id, int32_t ancestorId);
/* 1 when the table holds at least one category, else 0. */
KALMIR_API int32_t KALMIR_HasCategories(int32_t hDB);
/* Counts of records and categories. 1 or 0. */
KALMIR_API int32_t KALMIR_GetDBProperties(int32_t hDB, int32_t* pRecords, int32_t* pCategories);

/* ---- views and the tree ----------------------------------------------------- */

/*
 * Creates a view of the table: its own open/closed flag per folder (the root open,
 * every other folder closed at first). mode: 1 categories only, 2 flat (every record
 * directly below the root, in tree order, no categories), 3 (and 0) categories and
 * records. A name names a view shared within this handle: a second CreateView with
 * the same name returns the same view. NULL always makes a new view.
 * Returns the view handle (1 or more), or 0.
 */
KALMIR_API int32_t KALMIR_CreateView(int32_t hDB, const char* name, int32_t mode);
/*
 * Answers the words that *info asks for (see CATEGORYINFO) about node id (-2 root).
 * Returns 1, or 0 on failure (unknown handle/id/view, a hidden node's position).
 */
KALMIR_API int32_t KALMIR_GetCategoryInfo(int32_t hDB, int32_t id, CATEGORYINFO* info);
/*
 * Changes node id; each part is done only when its argument is given:
 *  name:      non-null renames the node (category or record; the fields stay).
 *  pExpanded: non-null stores the open flag (*pExpanded nonzero = open) in view
 *             hView. With hView 0 the flag is stored in every view in which the node
 *             has no children (where it cannot change what is visible).
 *  pRefId, mode: moves the node. mode 1: into the category *pRefId (-2 root), as its
 *             last child; mode 2: beside node *pRefId, right after it, in its parent.
 *             Refused: moving the root, into an entry, beside the root, onto itself,
 *             or into the node's own subtree. A moved node keeps its flags.
 *  reserved:  pass 0.
 *  pPosition: with mode 1, *pPosition >= 0 gives the index among the new parent's
 *             children instead of the end; -1 keeps the default. Never written.
 *  trial:     nonzero only checks the move (nothing changes) and answers 1 when it
 *             would be done, 0 when it is refused.
 * Returns 1, or 0 when a part failed or the move was refused.
 */
KALMIR_API int32_t KALMIR_SetCategoryInfo(int32_t hDB, int32_t id, const char* name,
                                          const int32_t* pExpanded, const int32_t* pRefId,
                                          int32_t reserved, int32_t mode, const int32_t* pPosition,
                                          int32_t trial, int32_t hView);
/*
 * Lists the children of id (-2 root) into a new array of *pCount ids at *ppList.
 *  hView:      the view for kind -1 (and for nothing else); 0: the table's tree.
 *  lastFirst:  nonzero lists in reverse display order (last child first).
 *  allLevels:  nonzero lists every descendant (depth first, display order).
 *  terminate:  nonzero appends an extra -1 after the ids (not counted).
 *  kind:       1 categories, 2 records, 3 both, -1 what the view shows.
 *  selection:  NULL or "" lists all; else only records (kinds 2, 3, -1) having a
 *              field or a name that contains this text, ignoring ASCII letter case.
 *              Categories are never filtered.
 *  reserved:   pass 0.
 * Lists never depend on the open/closed flags. Returns 1 and a list (possibly empty,
 * always to be released), or -1 and *ppList = NULL, *pCount = 0.
 */
KALMIR_API int32_t KALMIR_GetCategoryChildList(int32_t hDB, int32_t id, int32_t hView,
                                               int32_t lastFirst, int32_t allLevels,
                                               int32_t terminate, int32_t* pCount, int32_t** ppList,
                                               int32_t kind, const char* selection,
                                               int32_t reserved);
/* Releases a list from KALMIR_GetCategoryChildList (NULL is allowed). 1. */
KALMIR_API int32_t KALMIR_GetCategoryDeleteChildList(int32_t* list);
/*
 * Tree build from startId (-1 for the root) in view hView, for a list of visible rows:
 *  1. a closed category startId that has children in the view is opened (so the
 *     build of a folder opens it);
 *  2. every node below startId that is visible in the view and has not been reported
 *     since it last became visible is reported to callback(parent, id, level,
 *     position, context), in display order, with its current visible position.
 * A node becomes hidden when a folder above it is closed (then it counts as not
 * reported); nodes made visible by opening a folder are reported by the next build
 * that covers them. So a caller that inserts each report at position + 1 keeps
 * exactly one row per visible node, whether the folder was just opened, was open
 * already, or is opened by the build. startId2: reserved, pass startId again.
 * Returns the number of nodes reported, or -1.
 */
KALMIR_API int32_t KALMIR_BuildCategoryTree(int32_t hDB, int32_t startId,
                                            KALMIR_TREECALLBACK callback, void* context,
                                            int32_t hView, int32_t startId2);
/* Not supported: 0. */
KALMIR_API int32_t KALMIR_Sort(int32_t hDB, int32_t categoryId, int32_t nField, int32_t descending);
/* Not supported: 0. */
KALMIR_API int32_t KALMIR_SortFlat(int32_t hDB, int32_t nField, int32_t descending);
/* Not supported: 0. */
KALMIR_API int32_t KALMIR_SortCategories(int32_t hDB, int32_t categoryId, int32_t descending);
/* Not supported: 0. */
KALMIR_API int32_t KALMIR_ConfigDataFields(int32_t hDB, void* parentWindow);
/* Not supported: 0. */
KALMIR_API int32_t KALMIR_ConfigView(int32_t hDB, int32_t hView, void* parentWindow);
/* Not supported: 0. */
KALMIR_API int32_t KALMIR_GetListDisplayFieldSize(int32_t hDB, int32_t hView);
/* Not supported: 0. */
KALMIR_API int32_t KALMIR_GetListDisplayFieldInfo(int32_t hDB, int32_t hView, int32_t index,
                                                  void* info);
/* Not supported: 0. */
KALMIR_API int32_t KALMIR_SetListSortTopInfo(int32_t hDB, int32_t hView, int32_t nField,
                                             int32_t descending);
/* Not supported: 0. */
KALMIR_API int32_t KALMIR_GetListSortTopInfo(int32_t hDB, int32_t hView, int32_t* pField,
                                             int32_t* pDescending);
/* Not supported: 0. */
KALMIR_API int32_t KALMIR_SetListDisplayFieldInfoColWidth(int32_t hDB, int32_t hView, int32_t index,
                                                          int32_t width);

/* ---- exchange ---------------------------------------------------------------- */

/*
 * Exchange format (UTF-8, one node per line, tab-separated, '#' lines are comments):
 *   path <TAB> kind <TAB> name <TAB> field 0 <TAB> field 1 ...
 * path: the names of the categories above the node from the top, joined by "/"
 * (empty for a top-level node); kind: "K" category, "E" entry. In path, name and
 * fields the characters backslash, tab, line feed, carriage return and (in names)
 * "/" are written as \\, \t, \n, \r and \/.
 */
/* Reads such a file into the table below parentId (-2 root), in one transaction;
   categories named by a path are created when missing. reserved: 0. Number of nodes
   added, or -1 (nothing changed). */
KALMIR_API int32_t KALMIR_Import(int32_t hDB, const char* path, int32_t parentId, int32_t reserved);
/* Writes the nodes below categoryId (-2 root) in tree order. reserved: 0. Number of
   nodes written, or -1. */
KALMIR_API int32_t KALMIR_Export(int32_t hDB, const char* path, int32_t categoryId,
                                 int32_t reserved);

/* ---- printing ---------------------------------------------------------------- */

/*
 * Prints the records below categoryId (-1 or -2: the whole table) as a paginated
 * list: the title, the text of the option "PrintHeadLines", the headings of the
 * defined fields (KALMIR_AddField), one line per record in tree order (alignment
 * and number kind honoured), the text of the option "PrintLastLine" in bold and
 * framed below the last record, the page number
 * ("Seite n von m") and the date (dd.mm.yyyy) on every page.
 * Needs a running QGuiApplication. Interactive (the default): needs a QApplication
 * and shows the print dialog (printers of the system, or a PDF file); cancelling
 * prints nothing. Non-interactive: with the option "PrintToFile" set to a file path
 * (KALMIR_SetDefaultOption) the table goes straight into that PDF file.
 * parentWindow, r1..r3: reserved, pass 0.
 * Returns 1 when printed, 0 when cancelled or failed.
 */
KALMIR_API int32_t KALMIR_PrintTable(int32_t hDB, const char* title, int32_t parentWindow,
                                     int32_t r1, int32_t r2, int32_t r3, int32_t categoryId);
/* Removes a library option (back to its default). 1, or 0 for an unknown name. */
KALMIR_API int32_t KALMIR_PrintTableDeleteOption(const char* name);

/* ---- library options ----------------------------------------------------------- */
/*
 * Options (name: meaning, default):
 *  "PrintToFile": path of a PDF file; when not empty KALMIR_PrintTable prints into it
 *                 without a dialog. Default "".
 *  "PrintLastLine": text (UTF-8) that KALMIR_PrintTable prints below the last record,
 *                 across the page's width and wrapped; '\n' starts a new line.
 *                 Default "" (nothing).
 *  "PrintHeadLines": text (UTF-8) that KALMIR_PrintTable prints under the title
 *                 of every page, one line per '\n'-separated line. Default "".
 *  "LockWait": milliseconds (decimal digits) that a table opened afterwards waits
 *                 for a lock another connection holds before opening fails or a
 *                 write gives up with KALMIR_ERROR_BUSY. Default "" (30000).
 */
/* Sets option name to value (NULL: default). 1, or 0 for an unknown name. */
KALMIR_API int32_t KALMIR_SetDefaultOption(const char* name, const char* value);
/* Number of options. */
KALMIR_API int32_t KALMIR_NumOptions(void);
/* Name of option index (0-based), or NULL. */
KALMIR_API const char* KALMIR_GetOptionName(int32_t index);
/* Not supported: 0. */
KALMIR_API int32_t KALMIR_MoveOptions(int32_t from, int32_t to);
/* Not supported: 0. */
KALMIR_API int32_t KALMIR_ConfigOptions(void* parentWindow);
/*
 * Runs an action on the table; argument: pass NULL. 1, or 0 on failure. Actions:
 *  KALMIR_ACTION_BEGIN_BATCH: from now on every write of this handle goes into one
 *      transaction instead of one each, so that many writes (filling a table) take
 *      one commit. Other handles and processes see the writes, and are kept from
 *      writing, until the batch ends. A write that fails within the batch undoes
 *      only itself. Fails on a read-only table (READ_ONLY), while a batch is open
 *      (REFUSED) and when the table stays locked by another process (BUSY).
 *  KALMIR_ACTION_END_BATCH: commits the batch. When the commit fails, every write
 *      of the batch is undone (IO). Without an open batch: REFUSED.
 * KALMIR_CloseDB ends an open batch as KALMIR_ACTION_END_BATCH does. Other actions:
 * NOT_SUPPORTED.
 */
#define KALMIR_ACTION_BEGIN_BATCH 1
#define KALMIR_ACTION_END_BATCH 2
KALMIR_API int32_t KALMIR_ExecAction(int32_t hDB, int32_t action, void* argument);

/* ---- errors, notifications, bookkeeping -------------------------------------------- */

/* Error code of the last failed call (KALMIR_ERROR_...); a successful call sets NONE. */
KALMIR_API int32_t KALMIR_GetLastError(void);
/* German text of the last error ("" when none). */
KALMIR_API const char* KALMIR_GetLastErrorString(void);
/* Not supported: 0. */
KALMIR_API int32_t KALMIR_SetNotification(int32_t hDB, void* callback, void* context);
/* Not supported: 0. */
KALMIR_API int32_t KALMIR_SetNotify(int32_t hDB, int32_t enable);
/* Closes every open table. Number closed. */
KALMIR_API int32_t KALMIR_CloseAllDBs(void);
/* Number of open tables. */
KALMIR_API int32_t KALMIR_GetDBCount(void);
/* Handle of the index-th open table (0-based, in order of opening), or 0. */
KALMIR_API int32_t KALMIR_GetDBHandle(int32_t index);
/* Closes every handle open on the file path. Number closed. */
KALMIR_API int32_t KALMIR_CloseDBByFileName(const char* path);
/* The path the table was opened with, or NULL. */
KALMIR_API const char* KALMIR_GetDBIdentifier(int32_t hDB);
/* Refused: raw statements are not accepted (the store uses bound statements only). 0. */
KALMIR_API int32_t KALMIR_ExecSQL(int32_t hDB, const char* statement);

/* Not supported (no cross references between tables): NULL / 0. */
KALMIR_API void* KALMIR_GetCrossData(int32_t hDB, int32_t id, int32_t nField);
KALMIR_API int32_t KALMIR_DeleteGetCrossData(void* data);
KALMIR_API int32_t KALMIR_ExistsReferenceEntry(int32_t hDB, int32_t id);
KALMIR_API int32_t KALMIR_UpdateCrossValue(int32_t hDB, int32_t id, int32_t nField);
KALMIR_API int32_t KALMIR_GetCrossInfo(int32_t hDB, int32_t nField, void* info);
/* Not supported: NULL. */
KALMIR_API const char* KALMIR_GetFilter(int32_t hDB, int32_t hView);
/* Not supported: NULL / 0. */
KALMIR_API void* KALMIR_GetInternalData(int32_t hDB, int32_t key);
KALMIR_API int32_t KALMIR_SetInternalData(int32_t hDB, int32_t key, void* data);
KALMIR_API int32_t KALMIR_InitIdentity(int32_t hDB);
KALMIR_API int32_t KALMIR_ClearIdentity(int32_t hDB);
KALMIR_API int32_t KALMIR_FindIdentity(int32_t hDB, const char* identity);
KALMIR_API int32_t KALMIR_ConvertData(int32_t hDB, int32_t nField, int32_t format);
KALMIR_API const char* KALMIR_GetSpecialData(int32_t hDB, int32_t id, int32_t key);
KALMIR_API int32_t KALMIR_SetSpecialData(int32_t hDB, int32_t id, int32_t key, const char* text);
KALMIR_API const char* KALMIR_GetInternalParseString(int32_t hDB, const char* text);

#ifdef __cplusplus
} /* extern "C" */
#endif

#include "kalmir/kalmir_entry_points.h"

#ifdef __cplusplus
/* Function pointer types, one per entry point: PFN_KALMIR_OpenDB and so on. */
#define KALMIR_DECLARE_PFN(name) typedef decltype(&::KALMIR_##name) PFN_KALMIR_##name;
KALMIR_FOR_EACH_ENTRY_POINT(KALMIR_DECLARE_PFN)
#undef KALMIR_DECLARE_PFN
#endif

#endif /* KALMIR_KALMIR_H */
