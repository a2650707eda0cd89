#!/usr/bin/python3
"""Reads an iCalendar object from stdin with a real parser (python3-icalendar) and prints what a
calendar would import, as JSON: the calendar's properties and each event's, times as UTC ISO text.
Exits 1 with the parser's words when the object does not parse."""
import json
import sys
from datetime import timezone

from icalendar import Calendar


def utc(value):
    if value is None:
        return None
    moment = value.dt
    if moment.tzinfo is None:
        return {'floating': moment.isoformat()}
    return moment.astimezone(timezone.utc).strftime('%Y-%m-%dT%H:%M:%SZ')


def main():
    try:
        calendar = Calendar.from_ical(sys.stdin.buffer.read())
    except ValueError as failure:
        print(f'the object does not parse: {failure}', file=sys.stderr)
        return 1
    if calendar.errors:
        print(f'the object parses with errors: {calendar.errors}', file=sys.stderr)
        return 1
    events = []
    for event in calendar.walk('VEVENT'):
        if event.errors:
            print(f'an event parses with errors: {event.errors}', file=sys.stderr)
            return 1
        events.append({
            'properties': list(event.keys()),
            'uid': str(event.get('UID')),
            'dtstamp': utc(event.get('DTSTAMP')),
            'dtstart': utc(event.get('DTSTART')),
            'dtend': utc(event.get('DTEND')),
            'summary': str(event.get('SUMMARY')),
            'description': str(event.get('DESCRIPTION')),
        })
    print(json.dumps({
        'name': calendar.name,
        'version': str(calendar.get('VERSION')),
        'prodid': str(calendar.get('PRODID')),
        'components': [component.name for component in calendar.subcomponents],
        'events': events,
    }))
    return 0


if __name__ == '__main__':
    sys.exit(main())
