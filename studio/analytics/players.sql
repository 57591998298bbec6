-- The designers' report: per level, how real players fared. One row per level, in JSONEachRow
-- (scripts/analytics.sh report feeds it to leveltool players):
--   attempts  level starts (Lv_N_S)
--   wins      Lv_N_W
--   losses    losses that ended an attempt: a Lv_N_F that is the install's last event of that
--             level or is followed by the next start (Lv_N_S)
--   revives   losses that were revived: a Lv_N_F followed by more of the same attempt (a booster,
--             another loss, the win)
--   boosters  boosters used in the level (PowerUp_* with CurentLevel = N)
--   players   installs that started the level
-- Level starts and losses carry the player's current level; wins the level played. The level
-- events are read from the second service, which gets every one of them (the first drops those
-- sent before its start-up check, such as the start of a level the game opens on); the boosters
-- from the first, whose events name the level (CurentLevel).
SELECT
    level,
    sum(starts) AS attempts,
    sum(wins) AS wins,
    sum(fails) - sum(revived) AS losses,
    sum(revived) AS revives,
    sum(boosters) AS boosters,
    countIf(starts > 0) AS players
FROM
(
    SELECT
        install_id,
        level,
        arrayMap(e -> tupleElement(e, 2), arraySort(groupArray(
            (time, if(name LIKE 'Lv\\_%', substring(name, length(name), 1), 'P'))))) AS kinds,
        countIf(name LIKE 'Lv\\_%\\_S') AS starts,
        countIf(name LIKE 'Lv\\_%\\_W') AS wins,
        countIf(name LIKE 'Lv\\_%\\_F') AS fails,
        arraySum(arrayMap((k, next) -> k = 'F' AND next != 'S', kinds,
                          arrayPushBack(arrayPopFront(kinds), 'S'))) AS revived,
        countIf(name LIKE 'PowerUp\\_%') AS boosters
    FROM tile.events FINAL
    WHERE level > 0
      AND ((service = 'second' AND name LIKE 'Lv\\_%') OR (service = 'first' AND name LIKE 'PowerUp\\_%'))
    GROUP BY install_id, level
)
GROUP BY level
ORDER BY level
FORMAT JSONEachRow
