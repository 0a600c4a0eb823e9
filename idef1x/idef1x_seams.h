// What the method layer calls of the IDEF1X code that is not built yet:
// the double-click on a modelling object, the layout of entity boxes and
// what the version stamps and conversions need.
// Each keeps today's program working with the least body; its owner
// replaces it.
#pragma once

#include <cstdint>

#include "idef1x/object_kinds.h"
#include "store/store_types.h"
#include "platform/win_types.h"

namespace idef1x {

using store::ObjectId;

// ---- install ----

// The OnDoubleClick hook: 1 lets the engine handle the double-click.
int16_t HandleDoubleClick(ObjectId object);
// Lays the entity box out again around its name and attributes.
void RefreshEntityBox(ObjectId entity);
// Moves only the entity box's divider line to its attributes.
void UpdateEntityDivider(ObjectId entity);

// The IDEF1X commands of the method menus.
int16_t RunIntegrationDialog();
int16_t ToggleRelationship(ObjectId object);
int16_t ToggleDiscriminator(ObjectId object);
int16_t RunLegacyRelationshipCommand(ObjectId object);

using store::ObjectId;

// ---- rules ----

// Prepares an IDEF1X object for its deletion (its glossary entry);
// nothing for now.
void PrepareIdef1xDelete(ObjectId object);
// The IDEF1X fix-ups of pasted and duplicated objects, run before the
// paste rules; nothing for now.
void Idef1xPasteFixups(ObjectId* nodes, int16_t count, ObjectId* connectors, int16_t connector_count);
void Idef1xDuplicateFixups(ObjectId* nodes, int16_t count, ObjectId* connectors,
                           int16_t connector_count, ObjectId* more_connectors, int16_t more_count);
// ---- style ----

// The line type the relationship's kind requires; for now the line's own,
// so that nothing turns solid or dashed.
int32_t GetLineType(ObjectId line);
// ---- versions ----

// Writes the arrowhead defaults of the methodologies into the diagram
// (items 63509 and 63510); nothing for now.
void SaveArrowheadDefaults();
// Gives the page the model's target database (item 63602); nothing for now.
void StampPageTargetDatabase(ObjectId page);
// Gives the relationship line the cardinality (2 to 5) at its destination
// end; nothing for now.
void SetRelationshipCardinality(ObjectId line, int16_t cardinality, int16_t zero);
// The cardinality text region at the line's destination end; 0 for now.
ObjectId GetDestinationLabel(ObjectId line, int16_t one);
// ---- events ----

// The set-up of an object the IDEF1X tool (113) just made.
void SetUpNewIdef1xObject(ObjectId object);
// The IDEF1X follow-up of a moved object.
void HandleIdef1xMove(ObjectId object);
// Takes a line off its relationship before its end moves, and puts it back.
void DetachRelationship(ObjectId line);
int16_t ReattachRelationship(ObjectId line);
// While set, the IDEF1X code re-attaches lines itself.
void SetReattachFlag(int16_t on);
// Converts the page's data types to the model's target database when they
// differ.
void ConvertPageDataTypes(ObjectId page);
// Lays the page's entities out again: all of them, or those marked with
// item 63519 (the mark is removed).
void RelayoutPageEntities(ObjectId page, int16_t all);
// Defines the entity again (is new, with dialog).
void DefineEntity(ObjectId object, int16_t is_new, int16_t with_dialog);
// Reads the default arrowhead sizes of the diagram (items 63510, 63509).
void LoadArrowheadDefaults();

// ---- links ----

// The define handler of Relationship glossary entries (dialog 903);
// nothing for now.
void DefineRelationship(ObjectId object);
// Deletes the glossary entries of the entity's own attributes and of the
// role names its attribute list refers to; nothing for now.
void DeleteEntityAttributeEntries(ObjectId entity);

// ---- hooks ----

// The connector defaults' arrowhead sizes become the methodology's (0 to
// 3); nothing for now.
void StoreArrowheadDefaults(int16_t methodology);
// The conversion of the IDEF1X pages of models before version 24; nothing
// for now.
void ConvertIdef1xModel();

// ---- dialogs ----

// Fills the list with the database names of quorvelsql.ini and selects the
// model's target database, else the first; nothing for now.
void FillTargetDatabaseCombo(win::HWND dialog, int list);
// The model's target database into out; empty for now.
void GetTargetDatabase(char* out, int capacity);
// Translates the glossary attributes' datatypes from the old database's
// type map to the new one's and makes the name the model's target
// database; nothing for now.
void ChangeTargetDatabase(const char* name);

// ---- reports ----

// Row 8 of the report table; writes nothing for now.
void IntegrationReport();
// The integration matrix, SQL and repository script exports, given the open
// file; each writes nothing for now and gives 1.
int16_t ExportIntegrationMatrix(win::HFILE file);
int16_t ExportSqlDefinitions(win::HFILE file);
int16_t ExportRepositoryScript(win::HFILE file);
// ---- ports ----

// The IDEF1X code's state flags the arrow connection reads: relationship
// set-up suppressed while the code connects lines itself; a categorization
// being built (entity-to-category lines allowed). Neither is set yet: 0.
int16_t IsRelationshipSetUpSuppressed();
int16_t IsBuildingCategorization();
// 1 when the entity has a primary-key attribute; 0 for now.
int16_t EntityHasPrimaryKey(ObjectId entity);
// The entity at the source end of one of the category symbol's lines; 0
// (none) for now.
ObjectId GetGenericEntity(ObjectId category_symbol);
// IDEF1 and E-R: the cardinality texts at the line's ends; nothing for now.
void UpdateCardinalityLabels(ObjectId line);
// Sets up a line just connected on an IDEF1X page; 0 when the user
// cancelled and the line is to go. 1 (a plain arrow) for now.
int16_t SetUpNewRelationship(ObjectId line, ObjectId source, ObjectId destination);
// Moves the cardinality text of the port's first arrow to its place;
// nothing for now.
void PlaceCardinalityLabel(ObjectId port);
// ---- labels ----

// The IDEF1X code's state flags: an entity keeps its top-left corner while
// it is resized; a new entity is being defined (its sizes always apply).
// Neither is ever set yet: 0.
int16_t IsAnchoredResizeOn();
int16_t IsDefiningNewEntity();
// Makes the node on an IDEF1 page an IDEF1 entity; nothing for now.
void CreateIdef1Entity(ObjectId node, ObjectId page);
// ---- shared bends ----

// Places the relationship line's label again after the line's route was
// adjusted; nothing for now.
void RelationshipLineAdjust(ObjectId line, int16_t* count, store::FixedCoord* points);
// ---- glsfile ----

// The data type of a glossary Attribute entry: 1 with a new copy of the
// type name (store::FreeFar frees it), its length and precision; 0 when the
// entry has no domain, which no entry has yet.
int16_t GetAttributeDatatype(int32_t entry, char** type_name, int32_t* length, int32_t* precision);
// Rewrites the Attribute entry's domain, keeping its bound ICOM ids;
// nothing for now.
void SetAttributeDatatype(int32_t entry, const char* type_name, int32_t length, int32_t precision);

// ---- store ----

// Drops the bindings the IDEF0/IDEF1X integration keeps for an Icom or
// Attribute glossary entry; nothing for now.
void RemoveIntegrationBindings(int32_t entry);
// An AttributeDomain in a new handle from its parts; 0 (none) for now.
store::DataHandle PackAttributeDomain(int32_t length, int32_t precision, const char* datatype,
                                      const int32_t* bound, int32_t count);
// The parts of an AttributeDomain: 1 with a new copy of the name and a new
// buffer of the bound ids (both freed with store::FreeFar); 0 for now.
int16_t UnpackAttributeDomain(store::DataHandle domain, int32_t* length, int32_t* precision,
                              char** datatype, int32_t** bound, int32_t* count);

}  // namespace idef1x
