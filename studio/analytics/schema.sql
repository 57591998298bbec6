-- The analytics store: one row per event the game logged, as its senders post them.
--
-- Rows arrive as JSON lines through the edge (nginx.conf), which forwards only
--   INSERT INTO tile.events FORMAT JSONEachRow
-- A row is one event of one install:
--   time        Unix seconds with milliseconds, the game's clock when the event was logged
--   install_id  a random id the game keeps per install (new when analytics consent is withdrawn)
--   event_id    a random id per event: a batch sent twice (a kill between the edge's answer and
--               the sender's bookkeeping) gives rows with the same key, which the engine below
--               folds into one; queries read with FINAL to see each event once before a merge
--   service     "first" (named events with parameters) or "second" (custom events by name)
--   name        the event's name, e.g. Lv_12_W, PowerUp_Hint, Ads_Reward
--   level       the level the event is about (from the name or the CurentLevel parameter), 0 if none
--   params.*    the typed parameters in their order: name, type ("int", "double", "text") and the
--               value in the column of its type (the others zero or empty)
--   version     the game's build version; platform: "desktop" or "web"
--
-- Partitions are months of the event's date; the order key starts with the date and the name,
-- which is how reports read (a level's events over a period), and ends with the event's identity,
-- which is what duplicates share.
--
-- Retention: 13 months. ClickHouse 18.16 has no TTL clause; `scripts/analytics.sh prune` drops the
-- month partitions older than that (run it daily from cron in production).
--
-- Columns are plain String rather than Enum or LowCardinality: an unknown value in an Enum fails the
-- whole insert instead of one row, and LowCardinality is experimental in 18.16.
CREATE DATABASE IF NOT EXISTS tile;

CREATE TABLE IF NOT EXISTS tile.events
(
    time Float64,
    event_time DateTime MATERIALIZED toDateTime(toUInt32(greatest(time, 0))),
    event_date Date MATERIALIZED toDate(event_time),
    install_id String,
    event_id String,
    service String,
    name String,
    level UInt16,
    params Nested(
        name String,
        type String,
        int Int64,
        double Float64,
        text String
    ),
    version String,
    platform String
)
ENGINE = ReplacingMergeTree
PARTITION BY toYYYYMM(event_date)
ORDER BY (event_date, name, install_id, event_id);
