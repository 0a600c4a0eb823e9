// Plane geometry under connectors: segments, slopes, intersections,
// distances and angles, and the clipping of a connector's end to the outline
// of the node it touches (box, ellipse, polygon). Also the placement of a
// connector's ends while it is drawn, its rubber band, object rectangles
// from centre and size, picture objects and line objects from clicked
// points.
//
// Floating-point work takes a FixedCoord to a double of whole page units by
// multiplying by 1/8191 and back by multiplying by 8191; results are
// rounded to whole units where stated. A result that would fall outside the
// FixedCoord range (the vertical marker slope, nearly parallel lines) counts
// as no crossing.
#pragma once

#include <cstdint>

#include "platform/win_types.h"
#include "store/store_types.h"

namespace engine {

// A wide intermediate result limited to the FixedCoord range.
store::FixedCoord SaturateFixed(int64_t value);
// Whole page units of a FixedCoord (halves up), limited to 16 bits.
int16_t FixedToUnit16(store::FixedCoord value);

struct Segment {
  store::RoutePoint start;
  store::RoutePoint end;
};

// The slope of a segment: the value (the vertical marker for vertical
// segments), and whether it is horizontal or steep (10000 or more).
struct Slope {
  double value;
  int16_t horizontal;
  int16_t steep;
};

constexpr double kVerticalSlope = 2415919103.0;

void MakeSegment(Segment* out, const store::RoutePoint& start, const store::RoutePoint& end);
Slope SegmentSlope(const Segment& segment);

// 1 and the crossing of the two infinite lines, rounded to whole units; 0
// when their slopes are equal or the crossing lies out of range.
int16_t IntersectLines(const Segment& a, const Segment& b, store::RoutePoint* out);
// IntersectLines, and the point lies in both segments' boxes (ends
// included).
int16_t SegmentsIntersect(const Segment& a, const Segment& b, store::RoutePoint* out);
// The same with only the second segment bounded.
int16_t LineMeetsSegment(const Segment& line, const Segment& segment, store::RoutePoint* out);
// Both coordinates between the segment's end coordinates, inclusive, after
// rounding everything to whole units.
int16_t PointInSegmentBox(const store::RoutePoint& point, const Segment& segment);
// y = slope x + intercept in whole units; 0 for a slope of 10000 or more in
// magnitude.
int16_t LineInterceptForm(const Segment& segment, double* intercept, double* slope);

store::FixedCoord PointDistance(const store::RoutePoint& a, const store::RoutePoint& b);
// Degrees counter-clockwise from east with the page's y axis pointing down:
// atan2(start.y - end.y, end.x - start.x).
double SegmentAngle(const Segment& segment);
// The point at the distance before the end, back toward the start, each
// offset truncated toward zero.
void PointBeforeEnd(store::RoutePoint* out, const store::RoutePoint& start,
                    const store::RoutePoint& end, store::FixedCoord distance);
// The two roots (-b + sqrt(b^2 - 4ac)) / 2a and (-b - ...) / 2a; 0 when
// they are not real.
int16_t SolveQuadratic(double a, double b, double c, double* root1, double* root2);

// Over the edges of the point list (consecutive pairs), the crossing with
// the segment (bounded) or with its line nearest to the segment's start.
int16_t NearestCrossing(const Segment& segment, const store::RoutePoint* points, int32_t count,
                        store::RoutePoint* out, int16_t bounded);

// The clips by outline, from the inner point toward the outer one; 1 and
// the point on the outline, or 0 with out unchanged.
int16_t ClipToBoxOutline(const store::RoutePoint& inner, const store::RoutePoint& outer,
                         store::ObjectId object, store::RoutePoint* out, int16_t bounded);
int16_t ClipToPolygonOutline(const store::RoutePoint& inner, const store::RoutePoint& outer,
                             store::ObjectId object, store::RoutePoint* out, int16_t bounded);
int16_t ClipToEllipseOutline(const store::RoutePoint& inner, const store::RoutePoint& outer,
                             store::ObjectId object, store::RoutePoint* out, int16_t bounded);
// The ellipse {centre x, centre y, height, width}. An ellipse narrower or
// lower than 4 units gives the segment's start (result 1).
int16_t ClipLineToEllipse(const Segment& segment, const store::ObjectGeometry& ellipse,
                          store::RoutePoint* out, int16_t bounded);

// Moves the inner point onto the object's outline along the line toward the
// outer point, by the object's shape; 1 when it was moved.
int16_t ClipToOutline(const store::RoutePoint* outer, store::RoutePoint* inner,
                      store::ObjectId object, int16_t bounded);

// Connector-end clip bits of ConnectorFlags: the source end (1) and the
// destination end (2) are clipped to their objects.
constexpr int16_t kClipSource = 1;
constexpr int16_t kClipDestination = 2;

// While a connector is drawn: puts its start on the outline of the node or
// region under it (from the object's centre, or from the start itself with
// the destination clip bit) toward the next point; the object found, or 0.
store::ObjectId SnapStartToNode(int16_t enabled, int16_t flags, store::RoutePoint* start,
                                const store::RoutePoint& next, store::ObjectId excluded,
                                store::ObjectId container);
// Puts the end on the end object's outline (from its centre, or from the end
// itself with the source clip bit) toward the previous point, unless that
// point lies inside the end object.
void SnapEndToNode(int16_t enabled, int16_t flags, const store::RoutePoint& previous,
                   store::RoutePoint* end, store::ObjectId endObject, store::ObjectId container);

// The moving segments of a connector being drawn, on the active page
// window's context: from -> middle unless equal, then -> to when given and
// different from the middle.
void DrawRubberBand(const win::POINT& from, const win::POINT& middle, const win::POINT* to);

// centre -/+ half size on each axis, each rounded to whole units.
void RectFromCenterSize(store::Rect* out, store::FixedCoord centerX, store::FixedCoord centerY,
                        store::FixedCoord width, store::FixedCoord height);

// Stores the picture (field 20) and makes the object shape 6.
void MakePictureObject(store::ObjectId object, store::DataHandle picture);

// The Line (one dragged segment) and Segmented Line (vertices until a double
// click) tools: a polyline node from the clicked points; the node or 0.
store::ObjectId CreateLineObject(store::ObjectId page, int16_t segmented);
// The polyline node from tracked page points: consecutive duplicates
// removed, message 53 under 2 points, the default visual attributes, the
// points' bounds; the node or 0.
store::ObjectId CreateLineFromPoints(store::ObjectId page, const win::POINT* points,
                                     int32_t count);

}  // namespace engine
