/*
 * kalmir_entry_points.h - the names of the 84 entry points of libkalmir.so, in the
 * order in which loaders resolve them. Part of kalmir.h; usable on its own.
 */
#ifndef KALMIR_ENTRY_POINTS_H
#define KALMIR_ENTRY_POINTS_H

/*
 * The 84 entry points in load order, for loaders: X(name) per entry point, name
 * without the "KALMIR_" prefix. One a line, which clang-format would not keep.
 */
/* clang-format off */
#define KALMIR_FOR_EACH_ENTRY_POINT(X) \
    X(SetApplicationName)              \
    X(SetNumericTPoints)               \
    X(SetPathMapper)                   \
    X(SetTryResolveDBReferencesLocal)  \
    X(Backup)                          \
    X(OpenDB)                          \
    X(CloseDB)                         \
    X(Load)                            \
    X(Save)                            \
    X(GetPWDAndCompression)            \
    X(SetPWDAndCompression)            \
    X(ConfigurePWDAndCompression)      \
    X(AddField)                        \
    X(GetFieldSize)                    \
    X(GetFieldName)                    \
    X(GetFieldInfo)                    \
    X(AddRecord)                       \
    X(DuplicateRecord)                 \
    X(AddCategory)                     \
    X(DeleteRecord)                    \
    X(EmptyData)                       \
    X(SetData)                         \
    X(GetData)                         \
    X(GetCrossData)                    \
    X(DeleteGetCrossData)              \
    X(HasMember)                       \
    X(HasDataMember)                   \
    X(BuildCategoryTree)               \
    X(Sort)                            \
    X(SortFlat)                        \
    X(SortCategories)                  \
    X(Seek)                            \
    X(ConfigDataFields)                \
    X(ConfigView)                      \
    X(GetListDisplayFieldSize)         \
    X(GetListDisplayFieldInfo)         \
    X(SetListSortTopInfo)              \
    X(GetListSortTopInfo)              \
    X(SetListDisplayFieldInfoColWidth) \
    X(Compare)                         \
    X(GetCategoryInfo)                 \
    X(SetCategoryInfo)                 \
    X(GetCategoryChildList)            \
    X(GetCategoryDeleteChildList)      \
    X(CreateView)                      \
    X(Import)                          \
    X(Export)                          \
    X(PrintTable)                      \
    X(PrintTableDeleteOption)          \
    X(SetNotification)                 \
    X(GetLastError)                    \
    X(GetDBProperties)                 \
    X(IsChildOf)                       \
    X(GetLastErrorString)              \
    X(ExistsReferenceEntry)            \
    X(GetFilter)                       \
    X(UpdateCrossValue)                \
    X(GetCrossInfo)                    \
    X(CloseAllDBs)                     \
    X(GetInternalData)                 \
    X(SetInternalData)                 \
    X(InitIdentity)                    \
    X(ClearIdentity)                   \
    X(FindIdentity)                    \
    X(GetDBCount)                      \
    X(GetDBHandle)                     \
    X(ConvertData)                     \
    X(GetSpecialData)                  \
    X(SetSpecialData)                  \
    X(SetNotify)                       \
    X(GetInternalParseString)          \
    X(GetFieldIndex)                   \
    X(CloseDBByFileName)               \
    X(NumOptions)                      \
    X(GetOptionName)                   \
    X(MoveOptions)                     \
    X(MoveChild)                       \
    X(ConfigOptions)                   \
    X(ExecAction)                      \
    X(SetDefaultOption)                \
    X(HasCategories)                   \
    X(ExecSQL)                         \
    X(GetDBIdentifier)                 \
    X(HasSameDataFields)
/* clang-format on */

#define KALMIR_ENTRY_POINT_COUNT 84

#endif /* KALMIR_ENTRY_POINTS_H */
