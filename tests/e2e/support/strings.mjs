// The app's own string table, read from its resource so that the tests expect whatever
// text the table holds for an id.
import { readFileSync } from 'node:fs';

const TABLE = readFileSync(new URL('../../../resources/Texts/Strings.xml', import.meta.url), 'utf8');

const ENTITIES = { amp: '&', lt: '<', gt: '>', quot: '"', apos: "'" };

// The text of `id` under `language` ("English" or "French").
export function stringOf(language, id) {
  const section = TABLE.match(new RegExp(`<${language}>([\\s\\S]*?)</${language}>`))?.[1];
  const text = section?.match(new RegExp(`<string name="${id}">([\\s\\S]*?)</string>`))?.[1];
  if (text === undefined) throw new Error(`no string "${id}" under ${language}`);
  return text
    .replace(/&#(\d+);/g, (entity, code) => String.fromCodePoint(Number(code)))
    .replace(/&(\w+);/g, (entity, name) => ENTITIES[name] ?? entity);
}
